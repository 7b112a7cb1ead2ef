/*
 * Writes best-effort trace lines. WriteLog picks the "logs" folder beside the executable.
 * WriteLogTo creates that folder and appends one formatted line converted by ToSystemText. A
 * folder error or any exception drops the line.
 */
#include "client/file_logger.h"

#include "platform/charset.h"
#include "platform/file_append.h"
#include "platform/process.h"
#include "runtime/text/datetime.h"

#include <chrono>
#include <cstdio>
#include <system_error>

namespace vx {
namespace {

// "[yyyy-mm-dd hh:nn:ss.zzz] [PID:<pid>] [TID:<tid>] <message>" CR LF, in local time.
std::string FormatLine(std::string_view message) {
  using namespace std::chrono;
  // Dates are counted in days from 1899-12-30, so the Unix epoch is day 25569.
  constexpr double kUnixEpochDay = 25569; // 1970-01-01 as days since 1899-12-30
  const auto millis = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // Milliseconds become a fraction of a day. For example, 86,400,000 ms (one day after the epoch)
  // gives 25570.0.
  const DateTime utc = kUnixEpochDay + static_cast<double>(millis) / 86'400'000.0;
  const text::DateTimeParts t = text::DecodeDateTime(text::UtcToLocal(utc));
  char prefix[96];
  const int length = std::snprintf(prefix, sizeof prefix,
                                   "[%04d-%02d-%02d %02d:%02d:%02d.%03d] [PID:%d] [TID:%d] ",
                                   t.year, t.month, t.day, t.hour, t.minute, t.second,
                                   t.millisecond, platform::ProcessId(), platform::ThreadId());
  std::string line(prefix, static_cast<std::size_t>(length));
  line += message;
  line += "\r\n";
  return line;
}

} // namespace

void WriteLogTo(const std::filesystem::path& logFolder, std::string_view message) {
  try {
    std::error_code error;
    std::filesystem::create_directories(logFolder, error);
    // If the folder cannot be made, the call ends here without trying to open the file.
    if (error)
      return;
    platform::AppendToFile(logFolder / "vornexaapi.log",
                           platform::ToSystemText(FormatLine(message)));
  } catch (...) {
    // Logging is best effort: the line is lost and the caller goes on.
  }
}

void WriteLog(std::string_view message) {
  try {
    const std::filesystem::path exe = platform::ExecutablePath();
    // An empty executable path means no log folder is known, so nothing is written.
    if (!exe.empty())
      WriteLogTo(exe.parent_path() / "logs", message);
  } catch (...) {
  }
}

} // namespace vx
