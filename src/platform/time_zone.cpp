// What the wall clock does at a local time, found from the adapter's UTC offsets alone.
#include "platform/time_zone.h"

#include <algorithm>

namespace vx::platform {
namespace {

// Plain values only: a thread-local object with a destructor would keep a Windows DLL loaded
// (and a thread that ends after the host unloads it would wait on the loader for ever).
thread_local int scopeDepth = 0;
thread_local bool zoneLookedUp = false;

} // namespace

TimeZoneLookupScope::TimeZoneLookupScope() noexcept {
  if (scopeDepth++ == 0)
    zoneLookedUp = false;
}

TimeZoneLookupScope::~TimeZoneLookupScope() {
  --scopeDepth;
}

bool TakeZoneLookup() noexcept {
  if (scopeDepth == 0)
    return true;
  const bool due = !zoneLookedUp;
  zoneLookedUp = true;
  return due;
}

LocalTimeInfo FindLocalTimeOffset(std::int64_t localSeconds) {
  // Every real offset is less than a day, so the UTC instant of this wall-clock time lies within a
  // day of it; the offsets in force at both ends of that window are the only candidates (zones do
  // not change their offset twice within two days). A candidate holds when the instant it yields
  // is indeed under that offset.
  constexpr std::int64_t kWindow = 86400;
  const int before = UtcOffsetAt(localSeconds - kWindow);
  const int after = UtcOffsetAt(localSeconds + kWindow);
  const bool beforeHolds = UtcOffsetAt(localSeconds - before) == before;
  const bool afterHolds = UtcOffsetAt(localSeconds - after) == after;
  if (beforeHolds && afterHolds && before != after) {
    // The clock was set back, from the larger offset to the smaller one: the standard time of
    // the zone (a daylight flag is no guide: some zones mark their winter time as daylight time).
    return {LocalTimeKind::Repeated, std::min(before, after)};
  }
  if (beforeHolds)
    return {LocalTimeKind::Unique, before};
  if (afterHolds)
    return {LocalTimeKind::Unique, after};
  return {LocalTimeKind::Skipped, 0};
}

} // namespace vx::platform
