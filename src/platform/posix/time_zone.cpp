#include "platform/time_zone.h"

#include <ctime>

namespace vx::platform {
namespace {

struct ZoneState {
  int utcOffsetSeconds;
  bool isDst;
};

ZoneState StateAt(std::int64_t utcSeconds) {
  const auto instant = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  if (localtime_r(&instant, &local) == nullptr)
    return {0, false};
  return {static_cast<int>(local.tm_gmtoff), local.tm_isdst > 0};
}

} // namespace

int UtcOffsetAt(std::int64_t utcSeconds) {
  tzset(); // follow TZ as it is now, not as it was at the first call
  return StateAt(utcSeconds).utcOffsetSeconds;
}

LocalTimeInfo LocalTimeOffset(std::int64_t localSeconds) {
  tzset();
  // Every real offset is less than a day, so the UTC instant of this wall-clock time lies within a
  // day of it; the offsets in force at both ends of that window are the only candidates (zones do
  // not change their offset twice within two days). A candidate holds when the instant it yields
  // is indeed under that offset.
  constexpr std::int64_t kWindow = 86400;
  const std::int64_t candidates[] = {StateAt(localSeconds - kWindow).utcOffsetSeconds,
                                     StateAt(localSeconds + kWindow).utcOffsetSeconds};
  int matches = 0;
  ZoneState chosen{};
  for (std::int64_t offset : candidates) {
    const ZoneState state = StateAt(localSeconds - offset);
    if (state.utcOffsetSeconds != offset)
      continue;
    if (matches == 1 && state.utcOffsetSeconds == chosen.utcOffsetSeconds)
      continue;
    // Of two readings the standard-time one wins; between equals, the smaller offset (the one the
    // clock was set back to).
    const bool better = matches == 0 || (chosen.isDst && !state.isDst) ||
                        (chosen.isDst == state.isDst && offset < chosen.utcOffsetSeconds);
    if (better)
      chosen = state;
    ++matches;
  }
  if (matches == 0)
    return {LocalTimeKind::Skipped, 0};
  return {matches == 1 ? LocalTimeKind::Unique : LocalTimeKind::Repeated, chosen.utcOffsetSeconds};
}

} // namespace vx::platform
