/*
 * Converts bytes to and from base64 text, percent-encodes query parts, and converts between UTF-8
 * and UTF-16, turning ill-formed input into U+FFFD. The base64 encoder writes each three-byte
 * group through a table of character pairs. The decoder first tries whole groups of four through
 * pre-shifted tables, then falls back to one character at a time, which skips whitespace and
 * checks padding. The UTF conversions skip ASCII runs in bulk and read every other character
 * through NextUtf8 or NextUtf16. Where a size is measured first, the same readers are used, so the
 * count and the written text agree.
 */
#include "runtime/text/encoding.h"

#include "platform/http_transport.h"
#include "runtime/errors.h"
#include "runtime/text/byte_runs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace vx::text {
namespace {

// ---------------------------------------------------------------- base64

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kBase64LineChars = 76;
// 57 bytes: a line of 76 characters holds 19 groups of four, and each group comes from three
// bytes.
constexpr std::size_t kBase64LineBytes = kBase64LineChars / 4 * 3;

// Decoding values: 0-63 for alphabet characters, then marks for padding, whitespace and the rest.
constexpr std::uint8_t kPad = 64;
constexpr std::uint8_t kSpace = 65;
constexpr std::uint8_t kInvalid = 255;

// Every entry starts as kInvalid, so only the alphabet, '-', '_', '=' and the four whitespace
// characters get another value.
constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& entry : table)
    entry = kInvalid;
  for (std::uint8_t i = 0; i < 64; ++i)
    table[static_cast<unsigned char>(kBase64Alphabet[i])] = i;
  table['-'] = 62; // the URL-safe alphabet reads alike
  table['_'] = 63;
  table['='] = kPad;
  table[' '] = table['\t'] = table['\r'] = table['\n'] = kSpace;
  return table;
}
constexpr auto kDecodeTable = MakeDecodeTable();

// The 6-bit values already moved to their place in a 24-bit group, one table per place; any
// character that is not plain data sets the top bit.
constexpr std::uint32_t kNotPlain = 0x80000000;
// Example: 'B' is 1, so it is 1 << 18 in place 0 and 1 in place 3. ORing the four look-ups of a
// group gives its 24 bits at once. A kNotPlain entry in any place (padding, whitespace or an
// invalid byte) shows in the top bit of the whole word.
constexpr auto kShifted = [] {
  std::array<std::array<std::uint32_t, 256>, 4> tables{};
  for (int place = 0; place < 4; ++place) {
    for (int c = 0; c < 256; ++c) {
      const std::uint32_t value = kDecodeTable[c];
      tables[place][c] = value < 64 ? value << (18 - 6 * place) : kNotPlain;
    }
  }
  return tables;
}();

// Two alphabet characters for every 12-bit value, so that a group takes two look-ups.
constexpr auto kPairs = [] {
  // Entry 2*i holds the characters of the top and bottom six bits of i; for example, i = 65 gives
  // "BB".
  std::array<char, 8192> pairs{};
  for (int i = 0; i < 4096; ++i) {
    pairs[2 * i] = kBase64Alphabet[i >> 6];
    pairs[2 * i + 1] = kBase64Alphabet[i & 63];
  }
  return pairs;
}();

// Rounds up to whole groups of four: 0 bytes give 0, 1 to 3 give 4, and 4 give 8.
constexpr std::size_t Base64Length(std::size_t size) {
  return (size + 2) / 3 * 4;
}

// Writes the padded base64 text of the bytes, Base64Length(size) characters.
void EncodeBase64(const std::uint8_t* data, std::size_t size, char* out) {
  const std::uint8_t* const fullEnd = data + size / 3 * 3;
  for (; data != fullEnd; data += 3, out += 4) {
    // The top 12 bits of the group pick the first two characters from kPairs, and the bottom 12
    // bits pick the last two.
    const std::uint32_t group = (data[0] << 16) | (data[1] << 8) | data[2];
    std::memcpy(out, &kPairs[(group >> 12) * 2], 2);
    std::memcpy(out + 2, &kPairs[(group & 4095) * 2], 2);
  }
  // One leftover byte gives two characters and "==", and two leftover bytes give three characters
  // and "=". For example, the byte 0x4D gives 0x4D0000: its top six bits are 19 ('T') and the next
  // six are 16 ('Q'), so the text is "TQ==".
  if (const std::size_t rest = size % 3; rest != 0) {
    const std::uint32_t group = (data[0] << 16) | (rest == 2 ? data[1] << 8 : 0);
    out[0] = kBase64Alphabet[group >> 18];
    out[1] = kBase64Alphabet[(group >> 12) & 63];
    out[2] = rest == 2 ? kBase64Alphabet[(group >> 6) & 63] : '=';
    out[3] = '=';
  }
}

// Printable ASCII is shown quoted and any other byte as 0x followed by two hex digits, both
// fitting the 8-character buffer; the position is 1-based.
[[noreturn]] void ThrowBadBase64(std::string_view text, std::size_t index) {
  const auto c = static_cast<unsigned char>(text[index]);
  char shown[8];
  if (c >= 0x20 && c < 0x7F) {
    std::snprintf(shown, sizeof shown, "'%c'", c);
  } else {
    std::snprintf(shown, sizeof shown, "0x%02X", c);
  }
  throw EConvertError("Invalid character " + std::string(shown) + " at position " +
                      std::to_string(index + 1) + " of base64 text");
}

// Bytes of one group of 2 to 4 values; a "=" in third place leaves one byte, in fourth place two.
std::uint8_t* DecodeGroup(const std::uint8_t* values, int count, std::uint8_t* out) {
  *out++ = static_cast<std::uint8_t>((values[0] << 2) | (values[1] >> 4));
  // With values 19 and 16, the first byte is (19 << 2) | (16 >> 4) = 0x4D, and a group of two
  // stops there.
  if (count < 3 || values[2] == kPad)
    return out;
  *out++ = static_cast<std::uint8_t>((values[1] << 4) | (values[2] >> 2));
  if (count < 4 || values[3] == kPad)
    return out;
  *out++ = static_cast<std::uint8_t>((values[2] << 6) | values[3]);
  return out;
}

// ---------------------------------------------------------------- UTF-8 / UTF-16

constexpr char32_t kReplacement = 0xFFFD;

// The end of the run of ASCII characters that starts at p.
const char* AsciiRunEnd(const char* p, const char* end) {
  return runs::RunEnd<runs::Stop::NonAscii>(p, end);
}

// Reads eight units at a time as two 64-bit words. The mask tests bits 7 to 15 of each 16-bit
// lane, so any unit of 0x80 or more ends the block loop, and the unit loop then finds the exact
// end.
const char16_t* AsciiRunEnd(const char16_t* p, const char16_t* end) {
  for (std::uint64_t block[2]; end - p >= 8; p += 8) {
    std::memcpy(block, p, sizeof block);
    if (((block[0] | block[1]) & 0xFF80FF80FF80FF80ULL) != 0)
      break;
  }
  while (p != end && *p < 0x80)
    ++p;
  return p;
}

// Reads one character and advances past it. An ill-formed sequence yields U+FFFD for its
// maximal subpart (the longest start of a valid sequence), as Unicode recommends.
char32_t NextUtf8(const char*& p, const char* end) {
  // Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF fall to the last branch and are replaced after
  // consuming only that one byte.
  const auto lead = static_cast<unsigned char>(*p++);
  if (lead < 0x80)
    return lead;
  int trailing;
  char32_t cp;
  unsigned char low = 0x80, high = 0xBF; // allowed range of the first trailing byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2, cp = lead & 0x0F;
    // Example: ED A0 80 fails at A0 because 0xED allows at most 0x9F, so ED alone gives U+FFFD. A0
    // and 80 then each give one more U+FFFD, three in all.
    if (lead == 0xE0)
      low = 0xA0; // overlong
    if (lead == 0xED)
      high = 0x9F; // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3, cp = lead & 0x07;
    if (lead == 0xF0)
      low = 0x90; // overlong
    if (lead == 0xF4)
      high = 0x8F; // beyond U+10FFFF
  } else {
    return kReplacement;
  }
  // Only the first trailing byte has the narrowed range. A failing byte is not consumed, so it
  // starts the next character: E2 82 7A gives U+FFFD for E2 82, then 'z'.
  for (int i = 0; i < trailing; ++i, low = 0x80, high = 0xBF) {
    if (p == end)
      return kReplacement;
    const auto next = static_cast<unsigned char>(*p);
    if (next < low || next > high)
      return kReplacement;
    cp = (cp << 6) | (next & 0x3F);
    ++p;
  }
  return cp;
}

// Reads one character and advances past it; a lone surrogate yields U+FFFD.
char32_t NextUtf16(const char16_t*& p, const char16_t* end) {
  const char32_t unit = *p++;
  if (unit < 0xD800 || unit > 0xDFFF)
    return unit;
  if (unit <= 0xDBFF && p != end && *p >= 0xDC00 && *p <= 0xDFFF) {
    // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. A high surrogate not
    // followed by a low one consumes only itself.
    return 0x10000 + ((unit - 0xD800) << 10) + (*p++ - 0xDC00);
  }
  return kReplacement;
}

// Its cut points match PutUtf8's branches, so a measured length equals the bytes written for the
// same code point.
std::size_t Utf8Length(char32_t cp) {
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

char* PutUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

} // namespace

std::string BytesToBase64(const std::uint8_t* data, std::size_t size) {
  std::string text(Base64Length(size), '\0');
  EncodeBase64(data, size, text.data());
  return text;
}

std::string BytesToBase64Lines(std::string_view bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // Every full line of 57 bytes ends with CR LF, the last one too; a shorter last line does not.
  std::string text(Base64Length(bytes.size()) + bytes.size() / kBase64LineBytes * 2, '\0');
  char* out = text.data();
  for (std::size_t done = 0; done < bytes.size(); done += kBase64LineBytes) {
    const std::size_t lineBytes = std::min(kBase64LineBytes, bytes.size() - done);
    EncodeBase64(data + done, lineBytes, out);
    out += Base64Length(lineBytes);
    if (lineBytes == kBase64LineBytes) {
      *out++ = '\r';
      *out++ = '\n';
    }
  }
  return text;
}

Bytes Base64ToBytes(std::string_view text) {
  // An upper bound: four characters give at most three bytes, and a short group of two or three
  // gives at most two. For example, 6 characters reserve 6 bytes, and the vector is cut to what
  // was written at the end.
  Bytes bytes((text.size() + 2) / 4 * 3);
  std::uint8_t* out = bytes.data();
  std::uint8_t group[4];
  int count = 0;
  const auto* chars = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    // Between groups, whole groups of plain alphabet characters take the short road.
    for (; count == 0 && size - i >= 4; i += 4, out += 3) {
      const std::uint32_t word = kShifted[0][chars[i]] | kShifted[1][chars[i + 1]] |
                                 kShifted[2][chars[i + 2]] | kShifted[3][chars[i + 3]];
      if (word & kNotPlain)
        break;
      out[0] = static_cast<std::uint8_t>(word >> 16);
      out[1] = static_cast<std::uint8_t>(word >> 8);
      out[2] = static_cast<std::uint8_t>(word);
    }
    if (i == size)
      break;
    const std::uint8_t value = kDecodeTable[chars[i]];
    // Whitespace is skipped without taking a place in the group.
    if (value == kSpace)
      continue;
    // Padding belongs only to the last two places of a group.
    if (value == kInvalid || (value == kPad && count < 2))
      ThrowBadBase64(text, i);
    group[count++] = value;
    if (count == 4) {
      out = DecodeGroup(group, count, out);
      count = 0;
    }
  }
  // A count of 1 is dropped, and 2 or 3 form a short group of one or two bytes.
  if (count >= 2)
    out = DecodeGroup(group, count, out); // a lone trailing character is dropped
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  static constexpr std::string_view kKeptMarks = "-._~!'()*";
  // Three characters per byte is the most any byte needs, as in a space becoming "%20".
  std::string encoded(text.size() * 3, '\0');
  char* out = encoded.data();
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                      (byte >= '0' && byte <= '9') || kKeptMarks.find(c) != std::string_view::npos;
    if (kept) {
      *out++ = c;
    } else {
      *out++ = '%';
      *out++ = kHex[byte >> 4];
      *out++ = kHex[byte & 15];
    }
  }
  encoded.resize(static_cast<std::size_t>(out - encoded.data()));
  return encoded;
}

// Example: query "a=1", name "b c" and value "&" give "a=1&b%20c=%26".
void AppendQueryParam(std::string& query, std::string_view name, std::string_view value) {
  if (!query.empty())
    query += '&';
  query += UrlEncode(name);
  query += '=';
  query += UrlEncode(value);
}

// Two passes over the same readers: the first only counts bytes, so the string is allocated once
// at its exact size and the second pass fills it.
std::string Utf16ToUtf8(std::u16string_view text) {
  const char16_t* const end = text.data() + text.size();
  std::size_t length = 0;
  for (const char16_t* p = text.data(); p != end;) {
    const char16_t* const run = AsciiRunEnd(p, end);
    length += static_cast<std::size_t>(run - p);
    p = run;
    if (p != end)
      length += Utf8Length(NextUtf16(p, end));
  }
  std::string utf8(length, '\0');
  char* out = utf8.data();
  for (const char16_t* p = text.data(); p != end;) {
    for (const char16_t* const run = AsciiRunEnd(p, end); p != run;) {
      *out++ = static_cast<char>(*p++);
    }
    if (p != end)
      out = PutUtf8(NextUtf16(p, end), out);
  }
  return utf8;
}

std::size_t Utf8ToUtf16(std::string_view text, char16_t* out) {
  char16_t* const start = out;
  const char* const end = text.data() + text.size();
  for (const char* p = text.data(); p != end;) {
    p = runs::WidenRun(p, end, out);
    if (p == end)
      break;
    const char32_t cp = NextUtf8(p, end);
    // Code points above U+FFFF become a surrogate pair, as in U+1F600 becoming D83D DE00; their
    // four bytes make only two units.
    if (cp < 0x10000) {
      *out++ = static_cast<char16_t>(cp);
    } else {
      *out++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return static_cast<std::size_t>(out - start);
}

char32_t DecodeUtf8Char(const char*& p, const char* end) noexcept {
  return NextUtf8(p, end);
}

std::size_t Utf16Length(std::string_view text) noexcept {
  std::size_t length = 0;
  const char* const end = text.data() + text.size();
  for (const char* p = text.data(); p != end;) {
    const char* const run = AsciiRunEnd(p, end);
    length += static_cast<std::size_t>(run - p);
    p = run;
    if (p != end)
      length += NextUtf8(p, end) < 0x10000 ? 1 : 2;
  }
  return length;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  // The header's bound (at most one unit per byte) makes text.size() units enough; the string is
  // then cut to the units written.
  std::u16string utf16(text.size(), u'\0');
  utf16.resize(Utf8ToUtf16(text, utf16.data()));
  return utf16;
}

// Copies each run of valid text with one append. A read that gives U+FFFD ends the run, whether it
// came from bad bytes or a real EF BF BD. That sequence is read again and written as EF BF BD,
// which leaves a real U+FFFD unchanged.
void AppendRepairedUtf8(std::string_view text, std::string& out) {
  const char* const end = text.data() + text.size();
  for (const char* p = text.data(); p != end;) {
    const char* const start = p;
    while (p != end) {
      p = AsciiRunEnd(p, end);
      if (p == end)
        break;
      const char* next = p;
      if (NextUtf8(next, end) == kReplacement)
        break; // an invalid sequence, or a valid U+FFFD: either is written as U+FFFD below
      p = next;
    }
    out.append(start, static_cast<std::size_t>(p - start));
    if (p != end) {
      NextUtf8(p, end);
      out.append("\xEF\xBF\xBD");
    }
  }
}

bool IsValidUtf8(std::string_view text) {
  const char* const end = text.data() + text.size();
  for (const char* p = text.data(); (p = AsciiRunEnd(p, end)) != end;) {
    const char* const start = p;
    // A U+FFFD result counts as valid only when the bytes consumed are EF BF BD themselves.
    if (NextUtf8(p, end) == kReplacement && std::string_view(start, p - start) != "\xEF\xBF\xBD")
      return false;
  }
  return true;
}

std::string RepairUtf8(std::string_view text) {
  std::string repaired;
  // The spare bytes of an answer's body, so that a JSON answer can still be parsed where it lies
  // (json::ParseOwned pads the text).
  repaired.reserve(text.size() + platform::kBodySpareBytes);
  AppendRepairedUtf8(text, repaired);
  return repaired;
}

std::string_view Utf8PrefixByUtf16Units(std::string_view text, std::size_t maxUnits) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  std::size_t units = 0;
  // Stops before the first character whose units would pass maxUnits. For example, "a" followed by
  // U+1F600 with maxUnits 2 gives "a", since the pair would bring the count to 3; maxUnits 0 gives
  // an empty view.
  for (const char* p = begin; p != end;) {
    const char* next = p;
    units += NextUtf8(next, end) < 0x10000 ? 1 : 2;
    if (units > maxUnits)
      return text.substr(0, static_cast<std::size_t>(p - begin));
    p = next;
  }
  return text;
}

} // namespace vx::text
