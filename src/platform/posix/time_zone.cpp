#include "platform/time_zone.h"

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

} // namespace vx::platform
