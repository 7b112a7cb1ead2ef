#include "platform/process.h"

#include "platform/windows/wide_text.h"

#include <windows.h>

namespace vx::platform {

std::filesystem::path ExecutablePath() {
  // The module handle null names the process's executable, not this library.
  const std::wstring path = ReadWide(
      [](wchar_t* buffer, std::size_t capacity) -> std::size_t {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(capacity));
        // A path cut to the buffer fills it completely: ask for twice the room.
        return length >= capacity ? 2 * capacity : length;
      },
      MAX_PATH);
  return std::filesystem::path(path);
}

int ProcessId() {
  return static_cast<int>(::GetCurrentProcessId());
}

int ThreadId() {
  return static_cast<int>(::GetCurrentThreadId());
}

} // namespace vx::platform
