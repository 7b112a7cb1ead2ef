#pragma once
// Appending to a file without keeping it open.
#include <filesystem>
#include <string_view>

namespace vx::platform {

// Opens (creating when missing) the file for appending, writes bytes in one call and closes it,
// so that text appended at the same time by other threads or processes never interleaves with
// it. False when the file cannot be opened or written.
bool AppendToFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace vx::platform
