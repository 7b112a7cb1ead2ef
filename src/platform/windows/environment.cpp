// Read as UTF-16: the narrow environment holds the values in the ANSI code page, which loses
// every character outside it (a "ğ" arrives as "g" under code page 1252).
#include "platform/environment.h"

#include "platform/windows/wide_text.h"

#include <windows.h>

namespace vx::platform {

std::optional<std::string> EnvironmentVariable(const char* name) {
  const std::wstring wideName = Widen(name);
  bool found = true;
  const std::wstring value = ReadWide([&](wchar_t* buffer, std::size_t capacity) -> std::size_t {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD length =
        ::GetEnvironmentVariableW(wideName.c_str(), buffer, static_cast<DWORD>(capacity));
    found = length != 0 || ::GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    // Too small a buffer gives the size with the NUL, success the length without it.
    return length > capacity ? length - 1 : length;
  });
  if (!found)
    return std::nullopt;
  return Narrow(value);
}

} // namespace vx::platform
