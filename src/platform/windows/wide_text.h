#pragma once
// UTF-8 <-> UTF-16 for the Windows API's wide functions. Invalid input becomes U+FFFD.
#include <string>
#include <string_view>

namespace vx::platform {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The wide text of an API that fills a caller's buffer and answers with the length it needs
// (without the NUL) when the buffer is too small, or 0 on failure: query(buffer, capacity).
template <class Query> std::wstring ReadWide(Query query, std::size_t guess = 256) {
  std::wstring text(guess, L'\0');
  for (;;) {
    const std::size_t length = query(text.data(), text.size());
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    text.resize(length + 1);
  }
}

} // namespace vx::platform
