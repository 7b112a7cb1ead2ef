#pragma once
// The chunks that a parsed document's texts, containers and long member names are cut from, and
// the member names themselves. Private to the value tree (src/runtime/json/).
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

namespace vx::json {

// The texts and containers of a parsed document take their blocks from chunks: a block is cut from
// the current chunk by moving a pointer, and each chunk counts its live blocks and goes when the
// last of them is released. A block thus lives exactly as long as the value that owns it,
// wherever that value moves (into a record, out of its document, to another thread), while a
// document costs a few large allocations instead of one per text and container, and frees its
// memory in the same few pieces.
struct Chunk {
  // Blocks not yet released. While blocks are cut from the chunk it also holds kCutting, a count
  // no chunk's blocks can reach, so that it cannot drop to zero before the cut blocks are added.
  std::atomic<std::size_t> live;
};

inline constexpr std::size_t kCutting = std::numeric_limits<std::size_t>::max() / 2;

// A block's place is its offset in bytes from its chunk's start, which fits the 16 bits a value
// keeps for it. From that place the chunk is found again, so blocks carry no header (an 8-byte
// header per block was 8% of a parsed document). Texts are packed byte by byte; containers and
// names are aligned as their slots need.
inline constexpr std::size_t kChunkBytes = std::size_t{64} << 10;
static_assert(kChunkBytes - 1 <= std::numeric_limits<std::uint16_t>::max(),
              "a block's place must fit its 16 bits");

// Releases `count` blocks of the chunk (or its cutting count), freeing it with the last.
void ReleaseChunk(Chunk* chunk, std::size_t count) noexcept;

inline Chunk* ChunkOf(void* block, std::uint16_t place) noexcept {
  return reinterpret_cast<Chunk*>(static_cast<char*>(block) - place);
}

// Counts the releases of a walk over a tree, so that a run of blocks from one chunk (as a
// document's blocks mostly lie) costs one atomic step instead of one each.
class ReleaseBatch {
public:
  ReleaseBatch() = default;
  ReleaseBatch(const ReleaseBatch&) = delete;
  ReleaseBatch& operator=(const ReleaseBatch&) = delete;
  ~ReleaseBatch() { Flush(); }

  void Add(Chunk* chunk) noexcept {
    if (chunk != chunk_) {
      Flush();
      chunk_ = chunk;
    }
    ++count_;
  }

private:
  void Flush() noexcept {
    if (count_ != 0)
      ReleaseChunk(chunk_, count_);
    count_ = 0;
  }

  Chunk* chunk_ = nullptr;
  std::size_t count_ = 0;
};

// A block cut from a chunk, and its place there.
struct ChunkBlock {
  void* data;
  std::uint16_t place;
};

class ChunkAllocator {
public:
  // The first chunk may be smaller, for blocks that a small document needs few of.
  explicit ChunkAllocator(std::size_t firstChunkBytes = kChunkBytes) noexcept
      : nextChunkBytes_(firstChunkBytes) {}
  ChunkAllocator(const ChunkAllocator&) = delete;
  ChunkAllocator& operator=(const ChunkAllocator&) = delete;
  ~ChunkAllocator() { Retire(); }

  // A block of `size` bytes aligned to `align` (a power of two up to kMaxAlign), or a null one
  // for a block too large to share a chunk (which the caller then allocates on its own).
  ChunkBlock Allocate(std::size_t size, std::size_t align) {
    assert(align <= kMaxAlign && std::has_single_bit(align));
    if (size > kLargestBlock)
      return {nullptr, 0};
    std::size_t place = Aligned(static_cast<std::size_t>(next_ - ChunkStart()), align);
    while (chunk_ == nullptr || place + size > chunkBytes_) { // a small first chunk may not do
      Renew();
      place = Aligned(static_cast<std::size_t>(next_ - ChunkStart()), align);
    }
    const ChunkBlock block{ChunkStart() + place, static_cast<std::uint16_t>(place)};
    ++cut_;
    next_ = ChunkStart() + place + size;
    return block;
  }

  // Counts one more owner of a block cut from the current chunk: each owner releases it once.
  void Share() noexcept { ++cut_; }
  const Chunk* Current() const noexcept { return chunk_; }

private:
  static constexpr std::size_t kLargestBlock = kChunkBytes / 8;
  static constexpr std::size_t kMaxAlign = 8;
  static_assert(kChunkBytes < kCutting);

  static std::size_t Aligned(std::size_t place, std::size_t align) noexcept {
    return (place + align - 1) & ~(align - 1);
  }
  char* ChunkStart() const noexcept { return reinterpret_cast<char*>(chunk_); }

  // Starts the next chunk.
  void Renew();
  // Hands the count of cut blocks to the chunk in one step, in place of its cutting count.
  void Retire() noexcept;

  Chunk* chunk_ = nullptr;
  char* next_ = nullptr;
  std::size_t chunkBytes_ = 0;
  std::size_t nextChunkBytes_;
  std::size_t cut_ = 0;
};

// Where a long member name lies: a block cut from a chunk and shared by the members of one
// document that bear the name (a listing repeats a few names thousands of times), or a heap block
// of one member's own.
struct NameBlock {
  static constexpr std::uint16_t kOwnBlock = std::numeric_limits<std::uint16_t>::max();
  std::uint16_t place; // in its chunk, or kOwnBlock
  std::uint16_t unused;
  std::uint32_t size;

  const char* Chars() const noexcept { return reinterpret_cast<const char*>(this + 1); }
  char* Chars() noexcept { return reinterpret_cast<char*>(this + 1); }
  Chunk* ChunkOf() noexcept { return json::ChunkOf(this, place); }
};
static_assert(alignof(NameBlock) > 1, "kOwnBlock must be no place of a name, and the tag bit free");

// A member's name in 8 bytes, so that a member takes 24 bytes instead of two values' 32: names
// of up to 7 bytes inline (the first byte holds the length, shifted, and a 1 bit), longer ones
// as a pointer to their NameBlock (whose alignment keeps that bit 0).
class Name {
public:
  static constexpr std::size_t kInline = 7;

  Name() noexcept = default;
  // A name of its own: inline, or in a heap block.
  explicit Name(std::string_view text) {
    if (text.size() <= kInline) {
      SetInline(text);
      return;
    }
    SetBlock(OwnBlock(text));
  }
  // One more owner of a block whose release is already counted.
  static Name Shared(NameBlock* block) noexcept {
    Name name;
    name.SetBlock(block);
    return name;
  }
  Name(Name&& other) noexcept : bits_(std::exchange(other.bits_, kEmpty)) {}
  Name& operator=(Name&& other) noexcept {
    Name incoming(std::move(other));
    std::swap(bits_, incoming.bits_);
    return *this;
  }
  Name(const Name&) = delete;
  Name& operator=(const Name&) = delete;
  ~Name() {
    ReleaseBatch batch;
    Release(batch);
  }

  std::string_view Text() const noexcept {
    if (const NameBlock* block = Block())
      return {block->Chars(), block->size};
    return {reinterpret_cast<const char*>(&bits_) + 1, static_cast<std::size_t>(bits_ & 0xFF) >> 1};
  }

  // Frees what the name holds, a shared block through the batch; the name is left empty.
  void Release(ReleaseBatch& batch) noexcept {
    if (NameBlock* block = Block()) {
      if (block->place == NameBlock::kOwnBlock)
        ::operator delete(block);
      else
        batch.Add(block->ChunkOf());
    }
    bits_ = kEmpty;
  }

private:
  static_assert(std::endian::native == std::endian::little,
                "the inline form keeps the length in the low byte");
  static constexpr std::uint64_t kEmpty = 1; // inline, no bytes

  // A heap block of the name's own.
  static NameBlock* OwnBlock(std::string_view text);
  NameBlock* Block() const noexcept {
    return bits_ & 1 ? nullptr : reinterpret_cast<NameBlock*>(static_cast<std::uintptr_t>(bits_));
  }
  void SetInline(std::string_view text) noexcept {
    bits_ = 0;
    std::memcpy(reinterpret_cast<char*>(&bits_) + 1, text.data(), text.size());
    bits_ |= (std::uint64_t{text.size()} << 1) | 1;
  }
  void SetBlock(NameBlock* block) noexcept {
    bits_ = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(block));
  }

  std::uint64_t bits_ = kEmpty;
};

// The names of a document under construction: each long name is kept once in a chunk of names
// whose count of owners goes up by one per member that bears it. A small table finds the names
// kept last; a name not found there is kept again, and when the chunk is full the next one starts
// with an empty table (a reference into a retired chunk could no longer be counted).
class NameKeeper {
public:
  Name Keep(std::string_view text) {
    if (text.size() <= Name::kInline)
      return Name(text);
    NameBlock*& slot = slots_[Slot(text)];
    if (slot != nullptr && std::string_view(slot->Chars(), slot->size) == text) {
      names_.Share();
      return Name::Shared(slot);
    }
    const Chunk* const before = names_.Current();
    const ChunkBlock block = names_.Allocate(sizeof(NameBlock) + text.size(), alignof(NameBlock));
    if (block.data == nullptr)
      return Name(text); // too long to share a chunk
    if (names_.Current() != before)
      slots_.fill(nullptr); // the names of the retired chunk are shared no more
    auto* name = static_cast<NameBlock*>(block.data);
    *name = {block.place, 0, static_cast<std::uint32_t>(text.size())};
    std::memcpy(name->Chars(), text.data(), text.size());
    slot = name;
    return Name::Shared(name);
  }

private:
  static constexpr int kSlotBits = 6;
  // A small document's long names fit this; a large one's then go to a full-size chunk.
  static constexpr std::size_t kFirstNamesChunkBytes = 2048;
  // A hash of a name longer than 8 bytes from its length and its first and last 8 bytes.
  static std::size_t Slot(std::string_view text) noexcept {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::memcpy(&first, text.data(), sizeof first);
    std::memcpy(&last, text.data() + text.size() - sizeof last, sizeof last);
    const std::uint64_t mixed =
        (first * 0x9E3779B97F4A7C15ULL) ^ (last * 0xC2B2AE3D27D4EB4FULL) ^ text.size();
    return static_cast<std::size_t>((mixed * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits));
  }

  ChunkAllocator names_{kFirstNamesChunkBytes};
  std::array<NameBlock*, std::size_t{1} << kSlotBits> slots_{};
};

} // namespace vx::json
