/*
 * Appends bytes to a file with one write, creating the file when it is absent.
 */
#include "platform/file_append.h"

#include <fcntl.h>
#include <unistd.h>

namespace vx::platform {

bool AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0)
    return false;
  const ssize_t written = ::write(fd, bytes.data(), bytes.size());
  // The descriptor is closed in every case; a failed close or a short write gives false.
  return (::close(fd) == 0) && written == static_cast<ssize_t>(bytes.size());
}

} // namespace vx::platform
