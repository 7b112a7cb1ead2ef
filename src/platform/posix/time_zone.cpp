#include "platform/time_zone.h"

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

} // namespace

int UtcOffsetAt(std::int64_t utcSeconds) {
  FollowTz();
  return utcOffsets.Get(utcSeconds, OffsetAt);
}

LocalTimeInfo LocalTimeOffset(std::int64_t localSeconds) {
  FollowTz();
  return localOffsets.Get(localSeconds, FindLocalTimeOffset);
}

} // namespace vx::platform
