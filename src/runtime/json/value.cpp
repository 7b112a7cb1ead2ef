#include "runtime/json/value.h"

#include "runtime/text/byte_runs.h"
#include "runtime/text/encoding.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <rapidjson/reader.h>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace vx::json {

namespace {

constexpr bool IsText(Kind kind) noexcept {
  return kind == Kind::String || kind == Kind::Number;
}

// The escape of each byte in a JSON string: 0 for none, 'u' for \u00XX, else the letter after
// the backslash.
constexpr std::array<char, 256> kEscapes = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 0x20; ++c)
    table[c] = 'u';
  table['\b'] = 'b';
  table['\f'] = 'f';
  table['\n'] = 'n';
  table['\r'] = 'r';
  table['\t'] = 't';
  table['"'] = '"';
  table['\\'] = '\\';
  return table;
}();

// The writer works in bytes (UTF-8 text) or in UTF-16 units (the host's text, written without
// a UTF-8 copy in between). Every character it adds itself is ASCII, one unit in either form;
// the texts of strings and numbers are converted as text::Utf8ToUtf16 does. An ASCII byte always
// ends a UTF-8 sequence, so converting a string run by run, between escapes, gives the same
// units as converting the whole written text at once.
char* Put(std::string_view text, char* out) noexcept {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

char16_t* Put(std::string_view text, char16_t* out) noexcept {
  return out + text::Utf8ToUtf16(text, out);
}

// The units Put writes for the text.
template <class Unit> std::size_t PutSize(std::string_view text) noexcept {
  if constexpr (std::is_same_v<Unit, char>)
    return text.size();
  else
    return text::Utf16Length(text);
}

// Calls onEscape(at) for every byte of the text that a JSON string must escape.
template <class OnEscape> void ForEachEscape(std::string_view text, OnEscape&& onEscape) {
  text::runs::ForEachStop<text::runs::Stop::JsonEscape>(text.data(), text.data() + text.size(),
                                                        onEscape);
}

// Writes the escape of a byte that needs one: "\\n", "\\u001F" and the like.
template <class Unit> Unit* PutEscape(unsigned char byte, Unit* out) noexcept {
  static constexpr char kHex[] = "0123456789ABCDEF";
  *out++ = '\\';
  if (const char escape = kEscapes[byte]; escape != 'u') {
    *out++ = static_cast<Unit>(escape);
    return out;
  }
  const char unicode[] = {'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
  return Put({unicode, sizeof unicode}, out);
}

constexpr std::size_t EscapeSize(unsigned char byte) noexcept {
  return kEscapes[byte] == 'u' ? 6 : 2;
}

// Writes the text as a JSON string at out, WrittenStringSize<Unit>(text) units; returns their
// end.
template <class Unit> Unit* WriteString(std::string_view text, Unit* out) noexcept {
  *out++ = '"';
  const char* runStart = text.data();
  ForEachEscape(text, [&](const char* at) {
    out = Put({runStart, static_cast<std::size_t>(at - runStart)}, out);
    runStart = at + 1;
    out = PutEscape(static_cast<unsigned char>(*at), out);
  });
  out = Put({runStart, static_cast<std::size_t>(text.data() + text.size() - runStart)}, out);
  *out++ = '"';
  return out;
}

// The UTF-16 form in one pass over the text: ASCII that needs no escape is widened in runs, and
// an escape or a character beyond ASCII ends a run.
template <> char16_t* WriteString(std::string_view text, char16_t* out) noexcept {
  using text::runs::Stop;
  *out++ = u'"';
  const char* p = text.data();
  const char* const end = p + text.size();
  while ((p = text::runs::WidenRun<Stop::JsonEscapeOrNonAscii>(p, end, out)) != end) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte < 0x80) {
      out = PutEscape(byte, out);
      ++p;
      continue;
    }
    const char32_t cp = text::DecodeUtf8Char(p, end);
    if (cp < 0x10000) {
      *out++ = static_cast<char16_t>(cp);
    } else {
      *out++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  *out++ = u'"';
  return out;
}

// The length of WriteString's text for these bytes, in units of its output.
template <class Unit> std::size_t WrittenStringSize(std::string_view text) noexcept {
  std::size_t size = text.size() + 2;
  ForEachEscape(text,
                [&](const char* at) { size += EscapeSize(static_cast<unsigned char>(*at)) - 1; });
  return size;
}

template <> std::size_t WrittenStringSize<char16_t>(std::string_view text) noexcept {
  using text::runs::Stop;
  std::size_t size = 2;
  const char* p = text.data();
  const char* const end = p + text.size();
  for (;;) {
    std::size_t escapes = 0; // '"' and '\\', each written as two units
    const char* const blocks = text::runs::SkipQuotedAscii(p, end, escapes);
    size += static_cast<std::size_t>(blocks - p) + escapes;
    p = blocks;
    const char* const run = text::runs::RunEnd<Stop::JsonEscapeOrNonAscii>(p, end);
    size += static_cast<std::size_t>(run - p);
    if ((p = run) == end)
      return size;
    const auto byte = static_cast<unsigned char>(*p);
    if (byte < 0x80) {
      size += EscapeSize(byte);
      ++p;
    } else {
      size += text::DecodeUtf8Char(p, end) < 0x10000 ? 1 : 2;
    }
  }
}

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

constexpr std::size_t kCutting = std::numeric_limits<std::size_t>::max() / 2;

// A block's place is its offset in bytes from its chunk's start, which fits the 16 bits a value
// keeps for it. From that place the chunk is found again, so blocks carry no header (an 8-byte
// header per block was 8% of a parsed document). Texts are packed byte by byte; containers and
// names are aligned as their slots need.
constexpr std::size_t kChunkBytes = std::size_t{64} << 10;
static_assert(kChunkBytes - 1 <= std::numeric_limits<std::uint16_t>::max(),
              "a block's place must fit its 16 bits");

// Releases `count` blocks of the chunk (or its cutting count), freeing it with the last.
void ReleaseChunk(Chunk* chunk, std::size_t count) noexcept {
  if (chunk->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
    chunk->~Chunk();
    ::operator delete(chunk);
  }
}

Chunk* ChunkOf(void* block, std::uint16_t place) noexcept {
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

  void Renew() {
    void* memory = ::operator new(nextChunkBytes_);
    chunkBytes_ = nextChunkBytes_;
    nextChunkBytes_ = kChunkBytes;
    Retire();
    chunk_ = new (memory) Chunk{kCutting};
    next_ = static_cast<char*>(memory) + sizeof(Chunk);
  }
  // Hands the count of cut blocks to the chunk in one step, in place of its cutting count.
  void Retire() noexcept {
    if (chunk_)
      ReleaseChunk(chunk_, kCutting - cut_);
    chunk_ = nullptr;
    next_ = nullptr;
    cut_ = 0;
  }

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
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
      throw std::length_error("JSON member name too long");
    }
    auto* block = static_cast<NameBlock*>(::operator new(sizeof(NameBlock) + text.size()));
    *block = {NameBlock::kOwnBlock, 0, static_cast<std::uint32_t>(text.size())};
    std::memcpy(block->Chars(), text.data(), text.size());
    SetBlock(block);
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

// NUL bytes after the text. The reader looks at most three bytes past a character's lead byte
// (and in place writes back no further than it read), so a text that ends inside a character
// can never make it touch memory outside the copy. Built for SSE2, it also reads whole aligned
// 16-byte blocks, up to the one that holds the NUL byte after the text: sixteen bytes of padding
// keep that block inside the text's own memory too.
constexpr std::size_t kParsePadding = 16;
static_assert(text::kSpareBytes >= kParsePadding, "answers must have room for the padding");

std::optional<unsigned> HexUnit(std::string_view text, std::size_t at) {
  if (text.size() < at + 4)
    return std::nullopt;
  unsigned unit = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + 4, unit, 16);
  if (error != std::errc() || end != text.data() + at + 4)
    return std::nullopt;
  return unit;
}

bool IsHighSurrogate(unsigned unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(unsigned unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The length of the escape that starts at `at` (a backslash), rewriting it as "\ufffd", of the
// same length, when it stands for a lone surrogate ("\ud800" without a low half after it, or a
// low half alone), so that it reads as U+FFFD like a lone surrogate in the host's UTF-16 does,
// rather than as malformed text or as bytes that are not UTF-8. "\\" counts whole, so that the
// backslash it stands for never starts an escape.
std::size_t PassEscape(std::string& text, std::size_t at) {
  const std::string_view rest = std::string_view(text).substr(at);
  const auto unit = rest.starts_with("\\u") ? HexUnit(rest, 2) : std::nullopt;
  if (!unit) {
    // A two-character escape, or a malformed one that the reader refuses. A control byte after
    // the backslash is left for the caller to see.
    return rest.size() >= 2 && static_cast<unsigned char>(rest[1]) >= 0x20 ? 2 : 1;
  }
  if (IsHighSurrogate(*unit) && rest.substr(6).starts_with("\\u")) {
    if (const auto low = HexUnit(rest, 8); low && IsLowSurrogate(*low))
      return 12; // a valid pair
  }
  if (IsHighSurrogate(*unit) || IsLowSurrogate(*unit))
    std::memcpy(text.data() + at + 2, "fffd", 4);
  return 6;
}

// Readies the text for the reader in one pass over its escapes and control bytes: rewrites the
// escapes of lone surrogates (see PassEscape) and refuses, returning false, every raw control
// byte inside a string and every one that JSON allows nowhere (all but tab, LF and CR, which
// may stand between tokens). The reader is not trusted with them: the SSE2 string scanners of
// some RapidJSON builds stop only at bytes up to 0x19, so that 0x1A to 0x1F inside a string
// would pass or not by their place in a 16-byte block.
//
// Whether a tab, LF or CR stands inside a string is counted only when one turns up, so compact
// text pays nothing for it: a string opens and closes at every quote but the escaped ones ("\""),
// and every escape is passed on the way. Outside strings a backslash is malformed anyway.
bool ReadyForReader(std::string& text) {
  using text::runs::Stop;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* counted = begin; // quotes are counted up to here
  bool inString = false;       // by the quotes before `counted` and the escaped ones passed
  for (const char* p = begin; (p = text::runs::RunEnd<Stop::ControlOrBackslash>(p, end)) != end;) {
    if (*p == '\\') {
      inString ^= end - p >= 2 && p[1] == '"';
      p += PassEscape(text, static_cast<std::size_t>(p - begin));
      continue;
    }
    if (*p != '\t' && *p != '\n' && *p != '\r')
      return false;
    inString ^= text::runs::OddQuoteCount(counted, p, end);
    counted = p;
    if (inString)
      return false;
    ++p;
  }
  return true;
}

// The copy that Parse reads in place: valid UTF-8 (each invalid sequence replaced by U+FFFD),
// lone surrogate escapes replaced, and kParsePadding NUL bytes after the text; nullopt for text
// that holds a control byte that JSON allows nowhere.
std::optional<std::string> ParseableCopy(std::string_view text) {
  std::string copy;
  copy.reserve(text.size() + kParsePadding);
  text::AppendRepairedUtf8(text, copy);
  if (!ReadyForReader(copy))
    return std::nullopt;
  copy.append(kParsePadding, '\0');
  return copy;
}

} // namespace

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

  static std::size_t Capacity(const Value& container) noexcept {
    const Large& rep = container.rep_.large;
    return rep.mode == kExactBlock || rep.mode == kChunkBlock ? rep.size
                                                              : std::size_t{1} << rep.mode;
  }

  // Moves the slots into a new block of std::bit_ceil(count) slots.
  template <class T> static void Regrow(Value& container, std::size_t count) {
    Large& rep = container.rep_.large;
    const std::size_t capacity = std::bit_ceil(count);
    T* slots = Slots<T>(container);
    T* grown = static_cast<T*>(::operator new(capacity * sizeof(T)));
    std::uninitialized_move_n(slots, rep.size, grown);
    std::destroy_n(slots, rep.size);
    FreeBlock(slots, rep.mode, rep.chunkPlace);
    rep.data = grown;
    rep.chunkPlace = 0;
    rep.mode = static_cast<std::uint8_t>(std::countr_zero(capacity));
  }

  // Makes room for one more slot at the end and returns it, not yet constructed.
  template <class T> static T* GrowByOne(Value& container) {
    const std::size_t size = container.rep_.large.size;
    if (size == std::numeric_limits<std::uint32_t>::max()) {
      throw std::length_error("JSON container too large");
    }
    if (size == Capacity(container))
      Regrow<T>(container, size + 1);
    return Slots<T>(container) + size;
  }

  template <class T> static void Reserve(Value& container, std::size_t count) {
    if (count > std::numeric_limits<std::uint32_t>::max()) {
      throw std::length_error("JSON container too large");
    }
    if (count > Capacity(container))
      Regrow<T>(container, count);
  }

  // Index of the first member of that name, or MemberCount().
  static std::size_t FindMember(const Value& object, std::string_view name) noexcept {
    const auto members = Items<Member>(object);
    std::size_t index = 0;
    while (index < members.size() && members[index].name.Text() != name)
      ++index;
    return index;
  }

  // Most values hold no heap memory (null, Booleans, short texts); testing this inline spares
  // them the call into Release when a tree is freed.
  static bool OwnsHeap(const Value& value) noexcept {
    const Kind kind = value.GetKind();
    return kind == Kind::Array || kind == Kind::Object ||
           (IsText(kind) && value.rep_.small.size > kInlineText);
  }

  // The releases of one walk: values' blocks, and the shared names, which lie in chunks of their
  // own (one batch each, so that a walk that meets both in turn still takes one step per run).
  struct Releases {
    ReleaseBatch values;
    ReleaseBatch names;
  };

  // Frees what the value holds, its children first; a chunk's blocks go into the batches. A
  // block is added only once nothing in it is read any more, so no chunk can go early.
  static void Release(Value& value, Releases& releases) noexcept {
    ReleaseBatch& batch = releases.values;
    const auto release = [&](std::uint8_t mode) {
      if (mode == kChunkBlock)
        batch.Add(ChunkOf(value));
      else
        ::operator delete(value.rep_.large.data);
    };
    switch (value.GetKind()) {
    case Kind::String:
    case Kind::Number:
      if (value.rep_.small.size == kHeapText)
        delete[] Slots<char>(value);
      else if (value.rep_.small.size == kChunkText)
        batch.Add(ChunkOf(value));
      break;
    case Kind::Array:
      for (Value& item : Items<Value>(value)) {
        if (OwnsHeap(item))
          Release(item, releases);
      }
      release(value.rep_.large.mode);
      break;
    case Kind::Object:
      for (Member& member : Items<Member>(value)) {
        member.name.Release(releases.names);
        if (OwnsHeap(member.value))
          Release(member.value, releases);
      }
      release(value.rep_.large.mode);
      break;
    default:
      break;
    }
  }

  static Value Clone(const Value& value) {
    switch (value.GetKind()) {
    case Kind::String:
    case Kind::Number:
      return MakeText(value.GetKind(), value.Text());
    case Kind::Array: {
      const auto items = Items<Value>(value);
      return MakeContainer<Value>(Kind::Array, items.size(),
                                  [&](std::size_t i) { return Clone(items[i]); });
    }
    case Kind::Object: {
      const auto members = Items<Member>(value);
      return MakeContainer<Member>(Kind::Object, members.size(), [&](std::size_t i) {
        return Member{Clone(members[i].value), Name(members[i].name.Text())};
      });
    }
    default:
      return MakeKind(value.GetKind());
    }
  }

  // Writes the value's text at out, WrittenSize<Unit>(value) units; returns their end.
  template <class Unit> static Unit* Write(const Value& value, Unit* out) noexcept {
    switch (value.GetKind()) {
    case Kind::Null:
      return Put("null", out);
    case Kind::False:
      return Put("false", out);
    case Kind::True:
      return Put("true", out);
    case Kind::Number:
      return Put(value.Text(), out);
    case Kind::String:
      return WriteString(value.Text(), out);
    case Kind::Array: {
      *out++ = '[';
      for (const Value& item : Items<Value>(value)) {
        out = Write(item, out);
        *out++ = ',';
      }
      return CloseContainer(']', value.rep_.large.size, out);
    }
    case Kind::Object: {
      *out++ = '{';
      for (const Member& member : Items<Member>(value)) {
        out = WriteString(member.name.Text(), out);
        *out++ = ':';
        out = Write(member.value, out);
        *out++ = ',';
      }
      return CloseContainer('}', value.rep_.large.size, out);
    }
    }
    return out;
  }

  // The length of Write's text, so that a whole document is written into one block of the
  // right size instead of one that grows by doubling (which, for a large reply, holds the old
  // and the new block at once).
  template <class Unit> static std::size_t WrittenSize(const Value& value) noexcept {
    switch (value.GetKind()) {
    case Kind::Null:
    case Kind::True:
      return 4;
    case Kind::False:
      return 5;
    case Kind::Number:
      return PutSize<Unit>(value.Text());
    case Kind::String:
      return WrittenStringSize<Unit>(value.Text());
    case Kind::Array: {
      std::size_t size = 2;
      for (const Value& item : Items<Value>(value))
        size += WrittenSize<Unit>(item) + 1;
      return size - (value.rep_.large.size != 0);
    }
    case Kind::Object: {
      std::size_t size = 2;
      for (const Member& member : Items<Member>(value))
        size += WrittenStringSize<Unit>(member.name.Text()) + WrittenSize<Unit>(member.value) + 2;
      return size - (value.rep_.large.size != 0);
    }
    }
    return 0;
  }

  // Every item was followed by ","; the last one becomes the closing bracket.
  template <class Unit>
  static Unit* CloseContainer(char bracket, std::size_t count, Unit* out) noexcept {
    if (count == 0)
      *out++ = bracket;
    else
      out[-1] = bracket;
    return out;
  }

  // Cuts a container's last `count` values from the top of the builder's stack into a block of
  // exactly their number, item i made by takeItem(i, value), and pushes the container in their
  // place.
  template <class T, class TakeItem>
  static void EndContainer(TreeBuilder::State& state, Kind kind, std::size_t count,
                           TakeItem takeItem);

  // SAX handler for RapidJSON's reader: a TreeBuilder, and the nesting cap (deeper text stops
  // the reader, so it reads as malformed).
  class SaxHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, SaxHandler> {
  public:
    using SizeType = rapidjson::SizeType;

    bool Default() { return false; } // typed numbers: never sent with raw-number parsing
    bool Null() { return Added(Value()); }
    bool Bool(bool value) { return Added(MakeKind(value ? Kind::True : Kind::False)); }
    bool RawNumber(const char* text, SizeType length, bool) {
      tree_.Number({text, length});
      return true;
    }
    bool String(const char* text, SizeType length, bool) {
      tree_.String({text, length});
      return true;
    }
    bool Key(const char* text, SizeType length, bool) {
      tree_.Key({text, length});
      return true;
    }
    bool StartObject() { return ++depth_ <= kMaxDepth; }
    bool StartArray() { return ++depth_ <= kMaxDepth; }
    bool EndObject(SizeType memberCount) {
      --depth_;
      tree_.EndObject(memberCount);
      return true;
    }
    bool EndArray(SizeType elementCount) {
      --depth_;
      tree_.EndArray(elementCount);
      return true;
    }

    ValuePtr Result() { return tree_.Result(); }

  private:
    bool Added(Value&& value) {
      tree_.Add(std::move(value));
      return true;
    }

    TreeBuilder tree_;
    int depth_ = 0;
  };
};

// Finished values, and the names of the members of the objects not yet ended.
struct TreeBuilder::State {
  ChunkAllocator chunks;
  NameKeeper nameKeeper;
  std::vector<Value> stack;
  std::vector<Name> names;
};

template <class T, class TakeItem>
void Value::Impl::EndContainer(TreeBuilder::State& state, Kind kind, std::size_t count,
                               TakeItem takeItem) {
  assert(state.stack.size() >= count);
  const std::size_t first = state.stack.size() - count;
  Value* items = state.stack.data() + first;
  Value container = MakeContainer<T>(
      kind, count, [&](std::size_t i) { return takeItem(i, items[i]); }, &state.chunks);
  state.stack.resize(first);
  state.stack.push_back(std::move(container));
}

TreeBuilder::TreeBuilder() : state_(std::make_unique<State>()) {}

TreeBuilder::~TreeBuilder() = default;

void TreeBuilder::Key(std::string_view name) {
  state_->names.push_back(state_->nameKeeper.Keep(name));
}

void TreeBuilder::Add(Value&& value) {
  state_->stack.push_back(std::move(value));
}

void TreeBuilder::String(std::string_view text) {
  Value::Impl::SetText(state_->stack.emplace_back(), Kind::String, text, &state_->chunks);
}

void TreeBuilder::Number(std::string_view numberText) {
  Value::Impl::SetText(state_->stack.emplace_back(), Kind::Number, numberText, &state_->chunks);
}

void TreeBuilder::EndObject(std::size_t memberCount) {
  std::vector<Name>& names = state_->names;
  assert(names.size() >= memberCount);
  Name* const first = names.data() + names.size() - memberCount;
  Value::Impl::EndContainer<Value::Impl::Member>(
      *state_, Kind::Object, memberCount, [&](std::size_t i, Value& value) {
        return Value::Impl::Member{std::move(value), std::move(first[i])};
      });
  names.resize(names.size() - memberCount);
}

void TreeBuilder::EndArray(std::size_t elementCount) {
  Value::Impl::EndContainer<Value>(*state_, Kind::Array, elementCount,
                                   [](std::size_t, Value& value) { return std::move(value); });
}

ValuePtr TreeBuilder::Result() {
  assert(state_->stack.size() == 1);
  return std::make_unique<Value>(std::move(state_->stack.back()));
}

Value::Value() noexcept : rep_{} {} // all-zero bytes: a null

Value::~Value() {
  if (Impl::OwnsHeap(*this)) {
    Impl::Releases releases;
    Impl::Release(*this, releases);
  }
}

Value::Value(Value&& other) noexcept : rep_(other.rep_) {
  other.rep_.small.kind = Kind::Null;
}

// Takes the new content before the old one is freed, so a value may be replaced by one of its
// own members or elements.
Value& Value::operator=(Value&& other) noexcept {
  Value incoming(std::move(other));
  std::swap(rep_, incoming.rep_);
  return *this;
}

ValuePtr Value::MakeNull() {
  return std::make_unique<Value>();
}

ValuePtr Value::MakeBool(bool value) {
  return std::make_unique<Value>(BoolValue(value));
}

ValuePtr Value::MakeString(std::string_view text) {
  return std::make_unique<Value>(StringValue(text));
}

ValuePtr Value::MakeNumber(std::string_view numberText) {
  return std::make_unique<Value>(NumberValue(numberText));
}

Value Value::BoolValue(bool value) noexcept {
  return Impl::MakeKind(value ? Kind::True : Kind::False);
}

Value Value::StringValue(std::string_view text) {
  return Impl::MakeText(Kind::String, text);
}

Value Value::NumberValue(std::string_view numberText) {
  return Impl::MakeText(Kind::Number, numberText);
}

ValuePtr Value::MakeObject() {
  return std::make_unique<Value>(Impl::MakeEmpty(Kind::Object));
}

ValuePtr Value::MakeArray() {
  return std::make_unique<Value>(Impl::MakeEmpty(Kind::Array));
}

Kind Value::GetKind() const noexcept {
  return rep_.small.kind;
}

std::string_view Value::Text() const noexcept {
  if (!IsText(GetKind()))
    return {};
  if (rep_.small.size <= Impl::kInlineText)
    return {rep_.small.chars, rep_.small.size};
  return {static_cast<const char*>(rep_.large.data), rep_.large.size};
}

std::size_t Value::MemberCount() const noexcept {
  return IsObject() ? rep_.large.size : 0;
}

std::string_view Value::MemberName(std::size_t index) const noexcept {
  return index < MemberCount() ? Impl::Slots<Impl::Member>(*this)[index].name.Text()
                               : std::string_view();
}

Value* Value::MemberValue(std::size_t index) noexcept {
  return index < MemberCount() ? &Impl::Slots<Impl::Member>(*this)[index].value : nullptr;
}

const Value* Value::MemberValue(std::size_t index) const noexcept {
  return const_cast<Value*>(this)->MemberValue(index);
}

Value* Value::Find(std::string_view name) noexcept {
  return IsObject() ? MemberValue(Impl::FindMember(*this, name)) : nullptr;
}

const Value* Value::Find(std::string_view name) const noexcept {
  return const_cast<Value*>(this)->Find(name);
}

void Value::Add(std::string_view name, ValuePtr value) {
  if (value)
    Add(name, std::move(*value));
}

void Value::Add(std::string_view name, Value&& value) {
  assert(IsObject());
  Name memberName(name);
  new (Impl::GrowByOne<Impl::Member>(*this)) Impl::Member{std::move(value), std::move(memberName)};
  ++rep_.large.size;
}

ValuePtr Value::Remove(std::string_view name) {
  if (!IsObject())
    return nullptr;
  const auto members = Impl::Items<Impl::Member>(*this);
  const std::size_t index = Impl::FindMember(*this, name);
  if (index == members.size())
    return nullptr;
  auto removed = std::make_unique<Value>(std::move(members[index].value));
  std::move(members.begin() + index + 1, members.end(), members.begin() + index);
  std::destroy_at(&members.back());
  --rep_.large.size;
  return removed;
}

std::size_t Value::Size() const noexcept {
  return IsArray() ? rep_.large.size : 0;
}

Value* Value::At(std::size_t index) noexcept {
  return index < Size() ? Impl::Slots<Value>(*this) + index : nullptr;
}

const Value* Value::At(std::size_t index) const noexcept {
  return const_cast<Value*>(this)->At(index);
}

void Value::Append(ValuePtr value) {
  if (value)
    Append(std::move(*value));
}

void Value::Append(Value&& value) {
  assert(IsArray());
  new (Impl::GrowByOne<Value>(*this)) Value(std::move(value));
  ++rep_.large.size;
}

void Value::Reserve(std::size_t count) {
  if (IsObject())
    Impl::Reserve<Impl::Member>(*this, count);
  else if (IsArray())
    Impl::Reserve<Value>(*this, count);
}

ValuePtr Value::Clone() const {
  return std::make_unique<Value>(Impl::Clone(*this));
}

// Parses the `size` bytes at `text`, which are valid UTF-8 without escapes of lone surrogates
// (see ParseableCopy) and are followed by a NUL byte. Strings are decoded in place: this spares
// the reader from pushing every byte of every string through its own stack, which costs more
// than a copy of the text. The bytes are garbage afterwards.
ValuePtr ParseInPlace(char* text, std::size_t size) {
  // No kParseValidateEncodingFlag: the text is valid UTF-8 by construction, and \u escapes of
  // lone surrogates are gone from it, so the reader never meets text it would have to refuse.
  // The reader recurses per level (its iterative form dispatches every token through a state
  // table, a fifth slower); the handler refuses to open level kMaxDepth + 1, so the recursion
  // stops there, at about 64 KB of stack.
  constexpr unsigned kFlags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseInsituFlag;
  rapidjson::InsituStringStream stream(text);
  rapidjson::Reader reader;
  Value::Impl::SaxHandler builder;
  if (reader.Parse<kFlags>(stream, builder).IsError())
    return nullptr;
  // The reader takes a NUL byte for the end of the text; anything after one is trailing text.
  if (stream.Tell() != size)
    return nullptr;
  return builder.Result();
}

ValuePtr Parse(std::string_view text) {
  std::optional<std::string> buffer = ParseableCopy(text);
  if (!buffer)
    return nullptr;
  return ParseInPlace(buffer->data(), buffer->size() - kParsePadding);
}

ValuePtr ParseOwned(std::string&& text) {
  std::string owned = std::move(text);
  if (!text::IsValidUtf8(owned))
    return Parse(owned); // rare: the repaired text needs a block of its own
  // Valid UTF-8 never makes the reader look past a character, so the text's own block serves,
  // given room for the padding (answers come with it; see text::RepairUtf8). It is freed as soon
  // as the tree is built.
  const std::size_t size = owned.size();
  owned.resize(size + kParsePadding, '\0');
  owned.resize(size);
  if (!ReadyForReader(owned))
    return nullptr;
  return ParseInPlace(owned.data(), size);
}

// The text is sized first and then written into a block of exactly that size: for a large
// reply, a block grown by doubling would hold the old and the new block at once, and every
// append would check for room.
void WriteTo(const Value& value, std::string& out) {
  const std::size_t start = out.size();
  const std::size_t size = Value::Impl::WrittenSize<char>(value);
  out.resize(start + size);
  [[maybe_unused]] const char* end = Value::Impl::Write(value, out.data() + start);
  assert(end == out.data() + out.size());
}

void WriteStringTo(std::string_view text, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + WrittenStringSize<char>(text));
  [[maybe_unused]] const char* end = WriteString(text, out.data() + start);
  assert(end == out.data() + out.size());
}

std::size_t Utf16Size(const Value& value) noexcept {
  return Value::Impl::WrittenSize<char16_t>(value);
}

char16_t* WriteUtf16(const Value& value, char16_t* out) noexcept {
  return Value::Impl::Write(value, out);
}

std::string Write(const Value& value) {
  std::string out;
  WriteTo(value, out);
  return out;
}

} // namespace vx::json
