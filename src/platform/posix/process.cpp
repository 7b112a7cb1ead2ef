/*
 * Reports the executable path, the process id and the calling thread's id from the kernel.
 */
#include "platform/process.h"

#include <limits.h>
#include <unistd.h>

namespace vx::platform {

std::filesystem::path ExecutablePath() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  // A link that fills the whole buffer may be cut short, so it reads as unknown.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path)
    return {};
  return std::string(path, static_cast<std::size_t>(length));
}

int ProcessId() {
  return static_cast<int>(::getpid());
}

int ThreadId() {
  return static_cast<int>(::gettid());
}

} // namespace vx::platform
