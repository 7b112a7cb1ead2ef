#include "platform/http_transport.h"
#include "runtime/json/value_impl.h"
#include "runtime/text/byte_runs.h"
#include "runtime/text/encoding.h"

#include <cassert>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <rapidjson/reader.h>
#include <string>
#include <utility>
#include <vector>

namespace vx::json {

namespace {

// The text is read with platform::kBodySpareBytes NUL bytes after it: the room an answer's body
// comes with, so that ParseOwned pads it where it lies. The reader looks at most three bytes past
// a character's lead byte (and in place writes back no further than it read), so a text that ends
// inside a character can never make it touch memory outside the block. Built for SSE2, it also
// reads whole aligned 16-byte blocks, up to the one that holds the NUL byte after the text:
// sixteen bytes of padding keep that block inside the text's own memory too.
constexpr std::size_t kParsePadding = platform::kBodySpareBytes;
static_assert(kParsePadding >= 16, "the reader's SSE2 scanners read whole 16-byte blocks");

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

// SAX handler for RapidJSON's reader: a TreeBuilder, and the nesting cap (deeper text stops
// the reader, so it reads as malformed).
class Value::Impl::SaxHandler
    : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Value::Impl::SaxHandler> {
public:
  using SizeType = rapidjson::SizeType;

  bool Default() { return false; } // typed numbers: never sent with raw-number parsing
  bool Null() { return Added(Value()); }
  bool Bool(bool value) { return Added(Value::Impl::MakeKind(value ? Kind::True : Kind::False)); }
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

} // namespace vx::json
