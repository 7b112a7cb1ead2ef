#pragma once
// The layout of a value's blocks (Value::Impl), shared by the files of the value tree: value.cpp
// (the value itself), parse.cpp (building a tree from text) and write.cpp (a tree as text).
// Private to src/runtime/json/. What a parse runs for every token is defined here, inline.
#include "runtime/json/chunks.h"
#include "runtime/json/value.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string_view>

namespace vx::json {

constexpr bool IsText(Kind kind) noexcept {
  return kind == Kind::String || kind == Kind::Number;
}

struct Value::Impl {
  // Second byte of a text value: its inline length, or kHeapText when it lives in a heap block
  // of its own, or kChunkText when in a chunk's block.
  static constexpr std::uint8_t kHeapText = 0xFF;
  static constexpr std::uint8_t kChunkText = 0xFE;
  static constexpr std::size_t kInlineText = sizeof(Small::chars);
  // Second byte of a container: kExactBlock when its block holds exactly `size` slots (as
  // parsing and Clone build it); otherwise the base-2 logarithm of its block's slot count, which
  // grows by doubling, so no capacity field is needed.
  // kChunkBlock: the same, in a chunk's block.
  static constexpr std::uint8_t kExactBlock = 0xFF;
  static constexpr std::uint8_t kChunkBlock = 0xFE;

  struct Member {
    Value value;
    Name name;
  };
  static_assert(sizeof(Member) == 24);

  // Value::GetKind and Value::Text for the other files of the tree, where a call for every
  // value written would cost a tenth of the write.
  static Kind KindOf(const Value& value) noexcept { return value.rep_.small.kind; }
  static std::string_view TextOf(const Value& value) noexcept {
    if (!IsText(KindOf(value)))
      return {};
    if (value.rep_.small.size <= kInlineText)
      return {value.rep_.small.chars, value.rep_.small.size};
    return {static_cast<const char*>(value.rep_.large.data), value.rep_.large.size};
  }

  template <class T> static T* Slots(const Value& value) noexcept {
    return static_cast<T*>(value.rep_.large.data);
  }
  template <class T> static std::span<T> Items(const Value& value) noexcept {
    return {Slots<T>(value), value.rep_.large.size};
  }

  static Value MakeText(Kind kind, std::string_view text, ChunkAllocator* chunks = nullptr) {
    Value value;
    SetText(value, kind, text, chunks);
    return value;
  }

  // Makes a null value the text. The builder writes its texts straight into their stack slots:
  // a text assembled in a temporary and then moved is read back as a whole right after its
  // bytes were stored one by one, which stalls the processor on every string of a document.
  static void SetText(Value& value, Kind kind, std::string_view text, ChunkAllocator* chunks) {
    if (text.size() <= kInlineText) {
      value.rep_.small.kind = kind;
      value.rep_.small.size = static_cast<std::uint8_t>(text.size());
      if (!text.empty())
        std::memcpy(value.rep_.small.chars, text.data(), text.size());
      return;
    }
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
      throw std::length_error("JSON text value too long");
    }
    ChunkBlock block = chunks ? chunks->Allocate(text.size(), 1) : ChunkBlock{nullptr, 0};
    const std::uint8_t mode = block.data ? kChunkText : kHeapText;
    if (!block.data)
      block.data = new char[text.size()];
    std::memcpy(block.data, text.data(), text.size());
    value.rep_.large =
        Large{kind, mode, block.place, static_cast<std::uint32_t>(text.size()), block.data};
  }

  static Value MakeKind(Kind kind) noexcept {
    Value value;
    value.rep_.small.kind = kind;
    return value;
  }

  static Value MakeEmpty(Kind container) noexcept {
    Value value;
    value.rep_.large = Large{container, kExactBlock, 0, 0, nullptr};
    return value;
  }

  // A container of exactly `count` slots, slot i made by makeSlot(i).
  template <class T, class MakeSlot>
  static Value MakeContainer(Kind kind, std::size_t count, MakeSlot makeSlot,
                             ChunkAllocator* chunks = nullptr) {
    ChunkBlock block = chunks && count != 0 ? chunks->Allocate(count * sizeof(T), alignof(T))
                                            : ChunkBlock{nullptr, 0};
    const std::uint8_t mode = block.data ? kChunkBlock : kExactBlock;
    if (!block.data && count != 0)
      block.data = ::operator new(count * sizeof(T));
    T* slots = static_cast<T*>(block.data);
    std::size_t built = 0;
    try {
      for (; built < count; ++built)
        new (slots + built) T(makeSlot(built));
    } catch (...) {
      std::destroy_n(slots, built);
      FreeBlock(slots, mode, block.place);
      throw;
    }
    Value value;
    value.rep_.large = Large{kind, mode, block.place, static_cast<std::uint32_t>(count), slots};
    return value;
  }

  static Chunk* ChunkOf(const Value& value) noexcept {
    return json::ChunkOf(value.rep_.large.data, value.rep_.large.chunkPlace);
  }

  // Frees a container's block by its mode byte.
  static void FreeBlock(void* block, std::uint8_t mode, std::uint16_t place) noexcept {
    if (mode == kChunkBlock)
      ReleaseChunk(json::ChunkOf(block, place), 1);
    else
      ::operator delete(block);
  }

  // Most values hold no heap memory (null, Booleans, short texts); testing this inline spares
  // them the call into Release when a tree is freed.
  static bool OwnsHeap(const Value& value) noexcept {
    const Kind kind = KindOf(value);
    return kind == Kind::Array || kind == Kind::Object ||
           (IsText(kind) && value.rep_.small.size > kInlineText);
  }

  // The releases of one walk: values' blocks, and the shared names, which lie in chunks of their
  // own (one batch each, so that a walk that meets both in turn still takes one step per run).
  struct Releases {
    ReleaseBatch values;
    ReleaseBatch names;
  };

  // In value.cpp: growing a container, finding a member, freeing and copying a value.
  static std::size_t Capacity(const Value& container) noexcept;
  template <class T> static void Regrow(Value& container, std::size_t count);
  template <class T> static T* GrowByOne(Value& container);
  template <class T> static void Reserve(Value& container, std::size_t count);
  static std::size_t FindMember(const Value& object, std::string_view name) noexcept;
  static void Release(Value& value, Releases& releases) noexcept;
  static Value Clone(const Value& value);

  // In write.cpp: a value's text as UTF-8 bytes or UTF-16 units.
  template <class Unit> static Unit* Write(const Value& value, Unit* out) noexcept;
  template <class Unit> static std::size_t WrittenSize(const Value& value) noexcept;
  template <class Unit>
  static Unit* CloseContainer(char bracket, std::size_t count, Unit* out) noexcept;

  // In parse.cpp: building a tree from the reader's events.
  template <class T, class TakeItem>
  static void EndContainer(TreeBuilder::State& state, Kind kind, std::size_t count,
                           TakeItem takeItem);
  class SaxHandler;
};

} // namespace vx::json
