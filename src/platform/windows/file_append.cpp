#include "platform/file_append.h"

#include <mutex>
#include <windows.h>

namespace vx::platform {

bool AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
  // FILE_APPEND_DATA alone makes Windows put every write at the end of the file in one step,
  // also against writers in other processes; the sharing flags let them open it meanwhile.
  // Writers of this process still take turns: Wine, where the Windows build is tested, places an
  // append by the end of the file as it was a moment before, so two lines could share an offset.
  static std::mutex turns;
  const std::lock_guard turn(turns);
  const HANDLE file = ::CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0;
  const BOOL ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  return ::CloseHandle(file) && ok && written == bytes.size();
}

} // namespace vx::platform
