#include "platform/time_zone.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace vx::platform {
namespace {

int OffsetAt(std::int64_t utcSeconds) {
  const auto instant = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  if (localtime_r(&instant, &local) == nullptr)
    return 0;
  return static_cast<int>(local.tm_gmtoff);
}

// Follows TZ as it is now, not as it was at the first call. tzset() re-reads the zone file on
// every call while TZ is unset, a file-system lookup per date-time conversion, so it runs only
// when TZ differs from what this thread saw last.
void FollowTz() {
  thread_local bool known = false;
  thread_local std::optional<std::string> seen;
  const char* tz = std::getenv("TZ");
  if (known && (tz ? seen && *seen == tz : !seen))
    return;
  known = true;
  seen = tz ? std::optional<std::string>(tz) : std::nullopt;
  tzset();
}

} // namespace

int UtcOffsetAt(std::int64_t utcSeconds) {
  FollowTz();
  return OffsetAt(utcSeconds);
}

LocalTimeInfo LocalTimeOffset(std::int64_t localSeconds) {
  FollowTz();
  // Every real offset is less than a day, so the UTC instant of this wall-clock time lies within a
  // day of it; the offsets in force at both ends of that window are the only candidates (zones do
  // not change their offset twice within two days). A candidate holds when the instant it yields
  // is indeed under that offset.
  constexpr std::int64_t kWindow = 86400;
  const int before = OffsetAt(localSeconds - kWindow);
  const int after = OffsetAt(localSeconds + kWindow);
  const bool beforeHolds = OffsetAt(localSeconds - before) == before;
  const bool afterHolds = OffsetAt(localSeconds - after) == after;
  if (beforeHolds && afterHolds && before != after) {
    // The clock was set back, from the larger offset to the smaller one: the standard time of
    // the zone (tm_isdst is no guide: some zones mark their winter time as daylight time).
    return {LocalTimeKind::Repeated, std::min(before, after)};
  }
  if (beforeHolds)
    return {LocalTimeKind::Unique, before};
  if (afterHolds)
    return {LocalTimeKind::Unique, after};
  return {LocalTimeKind::Skipped, 0};
}

} // namespace vx::platform
