#include "platform/time_zone.h"

#include <array>
#include <cstdlib>
#include <ctime>
#include <mutex>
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
// computed in: FollowTz empties them when the zone changes.
template <class Result> class Memo {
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

// The zone that the process applied last, with the answers found under it. localtime_r applies
// the zone of the last tzset() of any thread, so there is one record for the process and every
// thread sees what the C library does.
struct ProcessZone {
  std::recursive_mutex mutex; // LocalTimeOffset asks UtcOffsetAt under it
  bool applied = false;       // tzset() has run for `tz`
  std::optional<std::string> tz;
  Memo<int> utcOffsets;
  Memo<LocalTimeInfo> localOffsets;
};

ProcessZone& ZoneState() {
  static ProcessZone state;
  return state;
}

// Follows TZ as it is now, not as it was at the first call. tzset() re-reads the zone file on
// every call while TZ is unset, a file-system lookup per date-time conversion, so it runs only
// when TZ differs from what the process applied last, whichever thread applied it; the answers
// are emptied then.
void FollowTz(ProcessZone& zoneState) {
  const char* tz = std::getenv("TZ");
  if (zoneState.applied && (tz ? zoneState.tz && *zoneState.tz == tz : !zoneState.tz))
    return;
  zoneState.applied = true;
  zoneState.tz = tz ? std::optional<std::string>(tz) : std::nullopt;
  tzset();
  zoneState.utcOffsets.Clear();
  zoneState.localOffsets.Clear();
}

// The memo's answer under the zone looked up for this conversion (see TimeZoneLookupScope).
template <class Result, class Compute>
Result Answer(Memo<Result> ProcessZone::*memo, std::int64_t seconds, Compute compute) {
  ProcessZone& zoneState = ZoneState();
  const std::lock_guard lock(zoneState.mutex);
  if (TakeZoneLookup())
    FollowTz(zoneState);
  return (zoneState.*memo).Get(seconds, compute);
}

} // namespace

int UtcOffsetAt(std::int64_t utcSeconds) {
  return Answer(&ProcessZone::utcOffsets, utcSeconds, OffsetAt);
}

LocalTimeInfo LocalTimeOffset(std::int64_t localSeconds) {
  // The offsets that it is worked out from are found under the zone it looked up.
  const TimeZoneLookupScope scope;
  return Answer(&ProcessZone::localOffsets, localSeconds, FindLocalTimeOffset);
}

} // namespace vx::platform
