#pragma once
// The best-effort trace file "logs/vornexaapi.log" beside the host's executable.
#include <filesystem>
#include <string_view>

namespace vx {

// Appends "[yyyy-mm-dd hh:nn:ss.zzz] [PID:<pid>] [TID:<tid>] <message>" and CR LF. The folder is
// created when missing; the file is opened, appended with one write and closed per line, so
// lines from concurrent calls stay whole. Every failure is swallowed.
void WriteLog(std::string_view message);

// The same with the log folder given (WriteLog passes "<exe folder>/logs").
void WriteLogTo(const std::filesystem::path& logFolder, std::string_view message);

} // namespace vx
