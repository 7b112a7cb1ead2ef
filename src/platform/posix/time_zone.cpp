#include "platform/time_zone.h"

#include <algorithm>
#include <array>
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

// The last answers for some instants, so that the date-times of a long listing, which repeat
// and cluster, do not each pay the zone lookups again. Valid only for the zone they were
// computed in: FollowTz empties them when TZ changes.
template <class Result> class TMemo {
public:
  void Clear() noexcept { entries_ = {}; }
  template <class Compute> Result Get(std::int64_t seconds, Compute compute) {
    // Fibonacci hashing spreads nearby instants over the slots.
    const auto slot = static_cast<std::size_t>(
        (static_cast<std::uint64_t>(seconds) * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits));
    Entry& entry = entries_[slot];
    if (!entry.used || entry.seconds != seconds)
      entry = {true, seconds, compute(seconds)};
    return entry.result;
  }

private:
  static constexpr int kSlotBits = 8;
  struct Entry {
    bool used = false;
    std::int64_t seconds = 0;
    Result result{};
  };
  std::array<Entry, std::size_t{1} << kSlotBits> entries_{};
};

thread_local TMemo<int> utcOffsets;
thread_local TMemo<LocalTimeInfo> localOffsets;

// Follows TZ as it is now, not as it was at the first call. tzset() re-reads the zone file on
// every call while TZ is unset, a file-system lookup per date-time conversion, so it runs only
// when TZ differs from what this thread saw last; the memos of this thread are emptied then.
void FollowTz() {
  thread_local bool known = false;
  thread_local std::optional<std::string> seen;
  const char* tz = std::getenv("TZ");
  if (known && (tz ? seen && *seen == tz : !seen))
    return;
  known = true;
  seen = tz ? std::optional<std::string>(tz) : std::nullopt;
  tzset();
  utcOffsets.Clear();
  localOffsets.Clear();
}

LocalTimeInfo ComputeLocalTimeOffset(std::int64_t localSeconds) {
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

} // namespace

int UtcOffsetAt(std::int64_t utcSeconds) {
  FollowTz();
  return utcOffsets.Get(utcSeconds, OffsetAt);
}

LocalTimeInfo LocalTimeOffset(std::int64_t localSeconds) {
  FollowTz();
  return localOffsets.Get(localSeconds, ComputeLocalTimeOffset);
}

} // namespace vx::platform
