#pragma once
// The local time zone of the platform. Instants are whole seconds counted from
// 1970-01-01 00:00:00, either on the UTC clock or on the local wall clock.
#include <cstdint>

namespace vx::platform {

enum class LocalTimeKind {
  Unique,   // the wall-clock time occurs once
  Repeated, // occurs twice (the clock was set back)
  Skipped,  // never occurs (the clock jumped over it)
};

struct LocalTimeInfo {
  LocalTimeKind kind = LocalTimeKind::Unique;
  // Seconds east of UTC. A repeated time carries the standard-time offset, the smaller one that the
  // clock fell back to; a skipped time has none.
  int utcOffsetSeconds = 0;
};

// The UTC offset in force at a local wall-clock time.
LocalTimeInfo LocalTimeOffset(std::int64_t localSeconds);

// The UTC offset (seconds east of UTC) in force at a UTC instant.
int UtcOffsetAt(std::int64_t utcSeconds);

// LocalTimeOffset worked out from UtcOffsetAt alone, for the adapters: it holds for any zone
// whose offsets are below a day and change at most once within two days.
LocalTimeInfo FindLocalTimeOffset(std::int64_t localSeconds);

} // namespace vx::platform
