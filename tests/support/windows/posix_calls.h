#pragma once
// The POSIX calls the tests make, on Windows. Included ahead of every test source there.
#ifdef _WIN32

#include <process.h> // getpid
#include <stdlib.h>
#include <time.h>

#ifdef __cplusplus
#include <chrono>
#include <string>
#include <winsock2.h> // before windows.h, as the test servers need
// after winsock2.h
#include <windows.h>

namespace vx::test::windows {

inline std::wstring WideFromUtf8(const char* text) {
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length - 1 : 0), L'\0');
  if (length > 1)
    ::MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  return wide;
}

} // namespace vx::test::windows

// Texts are UTF-8; both the C runtime's copy and the process environment change.
inline int setenv(const char* name, const char* value, int overwrite) {
  const std::wstring wideName = vx::test::windows::WideFromUtf8(name);
  if (overwrite == 0 && ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0) != 0)
    return 0;
  // An empty value would remove the variable: the process environment is set directly then.
  const std::wstring wideValue = vx::test::windows::WideFromUtf8(value);
  if (wideValue.empty())
    return ::SetEnvironmentVariableW(wideName.c_str(), L"") ? 0 : -1;
  return _wputenv_s(wideName.c_str(), wideValue.c_str()) == 0 ? 0 : -1;
}

// The proleptic Gregorian calendar over all years (the C runtime's gmtime stops at 1970).
inline tm* gmtime_r(const time_t* instant, tm* out) {
  using namespace std::chrono;
  const sys_seconds seconds{std::chrono::seconds(*instant)};
  const sys_days day = floor<days>(seconds);
  const year_month_day date{day};
  const hh_mm_ss time{seconds - day};
  *out = tm{};
  out->tm_year = static_cast<int>(date.year()) - 1900;
  out->tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  out->tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  out->tm_hour = static_cast<int>(time.hours().count());
  out->tm_min = static_cast<int>(time.minutes().count());
  out->tm_sec = static_cast<int>(time.seconds().count());
  out->tm_wday = static_cast<int>(weekday{day}.c_encoding());
  return out;
}

inline int unsetenv(const char* name) {
  const std::wstring wideName = vx::test::windows::WideFromUtf8(name);
  // An empty value removes the variable from both.
  return _wputenv_s(wideName.c_str(), L"") == 0 ? 0 : -1;
}
#endif // __cplusplus

#endif // _WIN32
