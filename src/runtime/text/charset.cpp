#include "runtime/text/charset.h"

#include "platform/charset.h"
#include "runtime/text/encoding.h"

#include <algorithm>

namespace vx::text {
namespace {

enum class TextDecoding {
  Utf8,
  Utf16,   // byte order by a byte-order mark (which is read, not kept), else big-endian
  Utf16Le, // a byte-order mark is kept as U+FEFF
  Utf16Be,
  SingleByte, // through the platform
};

struct CharsetRow {
  platform::SingleByteCharset charset; // the IANA name (in upper case) and the code page
  TextDecoding decoding;
  std::string_view alias = {}; // another common spelling; empty for none
};

// Every label a response's charset can have; any other is an unknown charset. Besides the names
// and aliases here, "iso8859-" and "iso_8859-" spell "iso-8859-".
constexpr CharsetRow kCharsets[] = {
    {{"UTF-8", 65001}, TextDecoding::Utf8, {"UTF8"}},
    {{"UTF-16", 1201}, TextDecoding::Utf16, {"UTF16"}},
    {{"UTF-16LE", 1200}, TextDecoding::Utf16Le, {"UTF16LE"}},
    {{"UTF-16BE", 1201}, TextDecoding::Utf16Be, {"UTF16BE"}},
    {{"US-ASCII", 20127}, TextDecoding::SingleByte, {"ASCII"}},
    {{"ISO-8859-1", 28591}, TextDecoding::SingleByte, {"LATIN1"}},
    {{"ISO-8859-2", 28592}, TextDecoding::SingleByte},
    {{"ISO-8859-3", 28593}, TextDecoding::SingleByte},
    {{"ISO-8859-4", 28594}, TextDecoding::SingleByte},
    {{"ISO-8859-5", 28595}, TextDecoding::SingleByte},
    {{"ISO-8859-6", 28596}, TextDecoding::SingleByte},
    {{"ISO-8859-7", 28597}, TextDecoding::SingleByte},
    {{"ISO-8859-8", 28598}, TextDecoding::SingleByte},
    {{"ISO-8859-9", 28599}, TextDecoding::SingleByte, {"LATIN5"}},
    // Windows has no code page of its own for it; Thai code page 874 is the same above 0x9F.
    {{"ISO-8859-11", 874}, TextDecoding::SingleByte},
    {{"ISO-8859-13", 28603}, TextDecoding::SingleByte},
    {{"ISO-8859-15", 28605}, TextDecoding::SingleByte},
    {{"WINDOWS-1250", 1250}, TextDecoding::SingleByte, {"CP1250"}},
    {{"WINDOWS-1251", 1251}, TextDecoding::SingleByte, {"CP1251"}},
    {{"WINDOWS-1252", 1252}, TextDecoding::SingleByte, {"CP1252"}},
    {{"WINDOWS-1253", 1253}, TextDecoding::SingleByte, {"CP1253"}},
    {{"WINDOWS-1254", 1254}, TextDecoding::SingleByte, {"CP1254"}},
    {{"WINDOWS-1255", 1255}, TextDecoding::SingleByte, {"CP1255"}},
    {{"WINDOWS-1256", 1256}, TextDecoding::SingleByte, {"CP1256"}},
    {{"WINDOWS-1257", 1257}, TextDecoding::SingleByte, {"CP1257"}},
    {{"WINDOWS-1258", 1258}, TextDecoding::SingleByte, {"CP1258"}},
    {{"IBM437", 437}, TextDecoding::SingleByte, {"CP437"}},
    {{"IBM850", 850}, TextDecoding::SingleByte, {"CP850"}},
    {{"KOI8-R", 20866}, TextDecoding::SingleByte},
};

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The label in the table's spelling: upper case, "ISO-8859-" for its other prefixes.
std::string Spelled(std::string_view label) {
  std::string spelled(label.size(), '\0');
  std::transform(label.begin(), label.end(), spelled.begin(), UpperAscii);
  for (const std::string_view prefix : {"ISO8859-", "ISO_8859-"}) {
    if (spelled.starts_with(prefix))
      spelled.replace(0, prefix.size(), "ISO-8859-");
  }
  return spelled;
}

const CharsetRow* FindCharset(std::string_view label) {
  const std::string spelled = Spelled(label);
  for (const CharsetRow& row : kCharsets) {
    if (row.charset.name == spelled || (!row.alias.empty() && row.alias == spelled))
      return &row;
  }
  return nullptr;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    units[i] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
  }
  std::string text = Utf16ToUtf8(units);
  if (bytes.size() % 2 != 0)
    text += kReplacement;
  return text;
}

// UTF-16 in the byte order its byte-order mark gives, without the mark; big-endian without one.
std::string DecodeMarkedUtf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE"))
    return DecodeUtf16(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF"))
    bytes.remove_prefix(2);
  return DecodeUtf16(bytes, true);
}

} // namespace

bool IsUtf8Label(std::string_view label) {
  const CharsetRow* row = FindCharset(label);
  return row != nullptr && row->decoding == TextDecoding::Utf8;
}

std::optional<std::string> DecodeCharset(std::string_view label, std::string_view bytes) {
  const CharsetRow* row = FindCharset(label);
  if (row == nullptr)
    return std::nullopt;
  switch (row->decoding) {
  case TextDecoding::Utf8:
    return RepairUtf8(bytes);
  case TextDecoding::Utf16:
    return DecodeMarkedUtf16(bytes);
  case TextDecoding::Utf16Le:
    return DecodeUtf16(bytes, false);
  case TextDecoding::Utf16Be:
    return DecodeUtf16(bytes, true);
  case TextDecoding::SingleByte:
    break;
  }
  std::optional<std::string> text = platform::DecodeCharset(row->charset, bytes);
  // The system's converter is trusted with the mapping, not with the form of what it returns.
  if (text && !IsValidUtf8(*text))
    text = RepairUtf8(*text);
  return text;
}

} // namespace vx::text
