#include "runtime/json/value_impl.h"
#include "runtime/text/byte_runs.h"
#include "runtime/text/encoding.h"

#include <array>
#include <cassert>
#include <cstring>
#include <string>
#include <type_traits>

namespace vx::json {

namespace {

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

} // namespace

// Writes the value's text at out, WrittenSize<Unit>(value) units; returns their end.
template <class Unit> Unit* Value::Impl::Write(const Value& value, Unit* out) noexcept {
  switch (KindOf(value)) {
  case Kind::Null:
    return Put("null", out);
  case Kind::False:
    return Put("false", out);
  case Kind::True:
    return Put("true", out);
  case Kind::Number:
    return Put(TextOf(value), out);
  case Kind::String:
    return WriteString(TextOf(value), out);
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
template <class Unit> std::size_t Value::Impl::WrittenSize(const Value& value) noexcept {
  switch (KindOf(value)) {
  case Kind::Null:
  case Kind::True:
    return 4;
  case Kind::False:
    return 5;
  case Kind::Number:
    return PutSize<Unit>(TextOf(value));
  case Kind::String:
    return WrittenStringSize<Unit>(TextOf(value));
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
Unit* Value::Impl::CloseContainer(char bracket, std::size_t count, Unit* out) noexcept {
  if (count == 0)
    *out++ = bracket;
  else
    out[-1] = bracket;
  return out;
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
