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

// Holds the calling thread to one look-up of the local zone for as long as it lives: the first
// conversion inside it looks the zone up (TZ, and on Windows the system's zone), the later ones
// take the zone that the process applied last. An export call holds one, since it converts many
// date-times under one zone; outside any, every conversion looks the zone up. Scopes nest.
class TimeZoneLookupScope {
public:
  TimeZoneLookupScope() noexcept;
  ~TimeZoneLookupScope();
  TimeZoneLookupScope(const TimeZoneLookupScope&) = delete;
  TimeZoneLookupScope& operator=(const TimeZoneLookupScope&) = delete;
};

// For the adapters: whether this conversion looks the zone up (outside a scope always, inside one
// only the first time).
bool TakeZoneLookup() noexcept;

// LocalTimeOffset worked out from UtcOffsetAt alone, for the adapters: it holds for any zone
// whose offsets are below a day and change at most once within two days.
LocalTimeInfo FindLocalTimeOffset(std::int64_t localSeconds);

} // namespace vx::platform
