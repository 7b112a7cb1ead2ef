/*
 * Holds the out-of-line parts of chunks and names: releasing blocks, starting a chunk, and giving
 * a long name a heap block of its own.
 */
#include "runtime/json/chunks.h"

#include <new>
#include <stdexcept>

namespace vx::json {

void ReleaseChunk(Chunk* chunk, std::size_t count) noexcept {
  // fetch_sub returns the count from before the release; when that equals count, this call took it
  // to zero, so exactly one caller frees the chunk.
  if (chunk->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
    chunk->~Chunk();
    ::operator delete(chunk);
  }
}

void ChunkAllocator::Renew() {
  void* memory = ::operator new(nextChunkBytes_);
  chunkBytes_ = nextChunkBytes_;
  nextChunkBytes_ = kChunkBytes;
  // Retires the old chunk only after the new memory is obtained, so a failed allocation leaves the
  // current chunk in use.
  Retire();
  chunk_ = new (memory) Chunk{kCutting};
  next_ = static_cast<char*>(memory) + sizeof(Chunk);
}

void ChunkAllocator::Retire() noexcept {
  if (chunk_)
    ReleaseChunk(chunk_, kCutting - cut_);
  chunk_ = nullptr;
  next_ = nullptr;
  cut_ = 0;
}

NameBlock* Name::OwnBlock(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("JSON member name too long");
  }
  auto* block = static_cast<NameBlock*>(::operator new(sizeof(NameBlock) + text.size()));
  *block = {NameBlock::kOwnBlock, 0, static_cast<std::uint32_t>(text.size())};
  std::memcpy(block->Chars(), text.data(), text.size());
  return block;
}

} // namespace vx::json
