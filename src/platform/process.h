#pragma once
// The host process: its executable and the ids of the process and the calling thread.
#include <filesystem>

namespace vx::platform {

// The full path of the host's executable file (not of this library); empty when unknown.
std::filesystem::path ExecutablePath();
int ProcessId();
int ThreadId();

} // namespace vx::platform
