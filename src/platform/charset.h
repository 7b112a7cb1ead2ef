#pragma once
// Decoding text in a single-byte charset, and the system's own plain-text form of a text.
#include <optional>
#include <string>
#include <string_view>

namespace vx::platform {

// A single-byte charset under the names each platform knows it by.
struct SingleByteCharset {
  std::string_view name; // its IANA name, as iconv knows it ("ISO-8859-9", "WINDOWS-1254")
  unsigned codePage;     // its Windows code page (28599, 1254)
};

// The bytes converted to UTF-8; a byte that the charset does not define becomes U+FFFD.
// std::nullopt when the system cannot convert the charset.
std::optional<std::string> DecodeCharset(const SingleByteCharset& charset, std::string_view bytes);

// UTF-8 text as the system's own plain-text files hold it: in the ANSI code page on Windows
// (characters the code page cannot hold become its substitute character), unchanged elsewhere.
std::string ToSystemText(std::string_view utf8);

} // namespace vx::platform
