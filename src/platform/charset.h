#pragma once
// Decoding text in a named charset (IANA names such as "ISO-8859-9", "windows-1254").
#include <optional>
#include <string>
#include <string_view>

namespace vx::platform {

// The bytes converted to UTF-8; bytes that the charset cannot map become U+FFFD.
// std::nullopt when the platform knows no charset of that name.
std::optional<std::string> DecodeCharset(std::string_view charset, std::string_view bytes);

// UTF-8 text as the system's own plain-text files hold it: in the ANSI code page on Windows
// (characters the code page cannot hold become its substitute character), unchanged elsewhere.
std::string ToSystemText(std::string_view utf8);

} // namespace vx::platform
