#pragma once
// Base64, percent-encoding and UTF-8 / UTF-16 conversion.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

using Bytes = std::vector<std::uint8_t>;

namespace text {

// Standard padded base64 (RFC 4648 section 4), no line breaks.
std::string BytesToBase64(const std::uint8_t* data, std::size_t size);
inline std::string BytesToBase64(const Bytes& bytes) {
  return BytesToBase64(bytes.data(), bytes.size());
}
inline std::string BytesToBase64(std::string_view bytes) {
  return BytesToBase64(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Standard padded base64 broken into lines of 76 characters by CR LF, with a CR LF also after the
// last line when the byte count is a multiple of 57 (the MIME form that the UBL XML answers carry).
std::string BytesToBase64Lines(std::string_view bytes);

// Reads the standard and the URL-safe alphabet alike; padding is optional; whitespace
// (space, tab, CR, LF) is skipped. Groups of four are counted without the whitespace; a lone
// last character is ignored, two or three form a short group. Any other character outside the
// alphabet, and "=" in the first two places of a group, throws EConvertError naming the
// character and its 1-based position.
Bytes Base64ToBytes(std::string_view text);

// Percent-encoded UTF-8 bytes: keeps A-Z a-z 0-9 - . _ ~ ! ' ( ) *, escapes the rest as %XX.
std::string UrlEncode(std::string_view text);
// Appends "name=value" (both encoded) to a query text, with "&" when it is not empty.
void AppendQueryParam(std::string& query, std::string_view name, std::string_view value);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16; an invalid byte sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// The same into out, which has room for text.size() units (never more units than bytes: every
// sequence, valid or not, yields at most one unit per byte); returns the units written.
std::size_t Utf8ToUtf16(std::string_view text, char16_t* out);
// Reads the character of UTF-8 text at p (before end) and advances past it, as Utf8ToUtf16 reads
// it: an invalid sequence gives U+FFFD for its maximal subpart.
char32_t DecodeUtf8Char(const char*& p, const char* end) noexcept;
// The number of units Utf8ToUtf16 makes of the text.
std::size_t Utf16Length(std::string_view text) noexcept;
// The text as valid UTF-8: each maximal invalid subsequence (the longest start of a valid
// sequence, or one byte) becomes U+FFFD, as Unicode recommends; valid text is copied unchanged.
// Leaves room for platform::kBodySpareBytes after the text, as an answer's body has.
std::string RepairUtf8(std::string_view text);
// Whether the text is valid UTF-8, that is, whether RepairUtf8 would leave it unchanged.
bool IsValidUtf8(std::string_view text);
void AppendRepairedUtf8(std::string_view text, std::string& out);
// The longest prefix of a UTF-8 text that holds at most maxUnits UTF-16 code units, never
// ending inside a character (so a surrogate pair is never split).
std::string_view Utf8PrefixByUtf16Units(std::string_view text, std::size_t maxUnits);

} // namespace text
} // namespace vx
