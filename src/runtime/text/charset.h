#pragma once
// The charsets a response's text can be decoded by, named by the labels a server puts in
// "Content-Type". One table serves every platform, so a label means the same on each.
#include <optional>
#include <string>
#include <string_view>

namespace vx::text {

// Whether the label names UTF-8 ("utf-8", "UTF8", any case).
bool IsUtf8Label(std::string_view label);

// The bytes as well-formed UTF-8, decoded by the charset the label names (letter case ignored):
// UTF-8 repaired (see RepairUtf8), UTF-16 with a lone surrogate or a last odd byte as U+FFFD, a
// single-byte charset with each byte it does not define as U+FFFD ("us-ascii": every byte above
// 7F). std::nullopt for a label outside the table, whatever it holds (a "//" option included),
// and for a charset the system cannot convert.
std::optional<std::string> DecodeCharset(std::string_view label, std::string_view bytes);

} // namespace vx::text
