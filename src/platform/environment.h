#pragma once
// The process environment, where the host puts the library's settings.
#include <optional>
#include <string>

namespace vx::platform {

// The variable's value as UTF-8; std::nullopt when it is not set. On Windows it is read as UTF-16,
// so characters outside the ANSI code page arrive intact.
std::optional<std::string> EnvironmentVariable(const char* name);

} // namespace vx::platform
