// The local time zone through the Windows time-zone functions: the zone's rules for the year of
// an instant (GetTimeZoneInformationForYear, so years with other daylight saving rules get
// theirs) and SystemTimeToTzSpecificLocalTime under them.
//
// The zone is the system's, unless the environment variable TZ names a Windows time zone (such
// as "W. Europe Standard Time"): as on POSIX, a process may choose its own zone that way.
#include "platform/time_zone.h"

#include "platform/windows/wide_text.h"

#include <map>
#include <mutex>
#include <windows.h>

namespace vx::platform {
namespace {

// Seconds from 1601-01-01 (where FILETIME starts) to 1970-01-01.
constexpr std::int64_t kFileTimeEpoch = 11644473600;
// The Gregorian calendar, weekdays included, repeats every 400 years.
constexpr std::int64_t kFourCenturies = 146097LL * 86400;
// Instants from here on are a year clear of FILETIME's start, and up to here far from its end
// (the year 30828).
constexpr std::int64_t kEarliest = -kFileTimeEpoch + 366 * 86400;
constexpr std::int64_t kLatest = kEarliest + 70 * kFourCenturies;

SYSTEMTIME ToSystemTime(std::int64_t seconds) {
  const auto ticks = static_cast<std::uint64_t>(seconds + kFileTimeEpoch) * 10'000'000u;
  FILETIME file{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME time{};
  ::FileTimeToSystemTime(&file, &time);
  return time;
}

std::int64_t FromSystemTime(const SYSTEMTIME& time) {
  FILETIME file{};
  ::SystemTimeToFileTime(&time, &file);
  const std::uint64_t ticks = (std::uint64_t{file.dwHighDateTime} << 32) | file.dwLowDateTime;
  return static_cast<std::int64_t>(ticks / 10'000'000u) - kFileTimeEpoch;
}

std::wstring ZoneVariable() {
  return ReadWide([](wchar_t* buffer, std::size_t capacity) -> std::size_t {
    const DWORD length = ::GetEnvironmentVariableW(L"TZ", buffer, static_cast<DWORD>(capacity));
    return length > capacity ? length - 1 : length;
  });
}

// Looked up at run time: the import libraries lack it, and it is missing before Windows 8 (where
// TZ then names no zone and the system's is used).
using EnumZonesFunction = DWORD(WINAPI*)(DWORD, PDYNAMIC_TIME_ZONE_INFORMATION);

EnumZonesFunction EnumZones() {
  static const auto function = reinterpret_cast<EnumZonesFunction>(reinterpret_cast<void*>(
      ::GetProcAddress(::LoadLibraryW(L"advapi32.dll"), "EnumDynamicTimeZoneInformation")));
  return function;
}

bool FindZone(const std::wstring& key, DYNAMIC_TIME_ZONE_INFORMATION& zone) {
  const EnumZonesFunction enumZones = EnumZones();
  for (DWORD index = 0; enumZones != nullptr; ++index) {
    DYNAMIC_TIME_ZONE_INFORMATION candidate{};
    if (enumZones(index, &candidate) != ERROR_SUCCESS)
      return false;
    if (key == candidate.TimeZoneKeyName) {
      zone = candidate;
      return true;
    }
  }
  return false;
}

// The zone that the process applied last, with its rules per year read once: looking them up
// reads the registry, far too slow for every date-time conversion. One for the process, so every
// thread answers for the same zone; a plain static, since a thread-local object with a destructor
// would keep the DLL loaded.
class ZoneRules {
public:
  // LocalTimeOffset asks UtcOffsetAt under it.
  std::recursive_mutex& Mutex() { return mutex_; }

  const TIME_ZONE_INFORMATION& ForYear(WORD year) {
    auto found = years_.find(year);
    if (found == years_.end()) {
      TIME_ZONE_INFORMATION rules{};
      if (zone_.DynamicDaylightTimeDisabled ||
          !::GetTimeZoneInformationForYear(year, &zone_, &rules))
        rules = FixedRules();
      found = years_.emplace(year, rules).first;
    }
    return found->second;
  }

  // Follows TZ and the system's zone as they are now. The zone that TZ names is looked up only
  // when TZ changes (that enumerates the registry's zones).
  void Follow() {
    std::wstring variable = ZoneVariable();
    if (variable != variable_) {
      named_ = !variable.empty() && FindZone(variable, namedZone_);
      variable_ = std::move(variable);
    }
    if (named_) {
      Use(namedZone_, L"TZ:" + variable_);
      return;
    }
    DYNAMIC_TIME_ZONE_INFORMATION system{};
    ::GetDynamicTimeZoneInformation(&system);
    Use(system, std::wstring(L"system:") + system.TimeZoneKeyName);
  }

private:
  void Use(const DYNAMIC_TIME_ZONE_INFORMATION& zone, std::wstring source) {
    if (source == source_)
      return;
    source_ = std::move(source);
    zone_ = zone;
    years_.clear();
  }

  TIME_ZONE_INFORMATION FixedRules() const {
    TIME_ZONE_INFORMATION rules{};
    rules.Bias = zone_.Bias;
    if (!zone_.DynamicDaylightTimeDisabled) {
      rules.StandardBias = zone_.StandardBias;
      rules.StandardDate = zone_.StandardDate;
      rules.DaylightBias = zone_.DaylightBias;
      rules.DaylightDate = zone_.DaylightDate;
    }
    return rules;
  }

  std::recursive_mutex mutex_;
  std::wstring variable_;
  bool named_ = false;
  DYNAMIC_TIME_ZONE_INFORMATION namedZone_{};
  std::wstring source_;
  DYNAMIC_TIME_ZONE_INFORMATION zone_{};
  std::map<WORD, TIME_ZONE_INFORMATION> years_;
};

ZoneRules& Zone() {
  static ZoneRules zone;
  return zone;
}

} // namespace

int UtcOffsetAt(std::int64_t utcSeconds) {
  // Years outside FILETIME's range are taken at the same day some four centuries on: the calendar
  // repeats, and the zone's rules are its earliest or latest ones there.
  while (utcSeconds < kEarliest)
    utcSeconds += kFourCenturies;
  while (utcSeconds > kLatest)
    utcSeconds -= kFourCenturies;
  const SYSTEMTIME utc = ToSystemTime(utcSeconds);
  ZoneRules& zone = Zone();
  const std::lock_guard lock(zone.Mutex());
  if (TakeZoneLookup())
    zone.Follow();
  const TIME_ZONE_INFORMATION& rules = zone.ForYear(utc.wYear);
  SYSTEMTIME local{};
  if (!::SystemTimeToTzSpecificLocalTime(&rules, &utc, &local))
    return -rules.Bias * 60;
  return static_cast<int>(FromSystemTime(local) - utcSeconds);
}

LocalTimeInfo LocalTimeOffset(std::int64_t localSeconds) {
  // The offsets that it is worked out from are found under the zone it looked up.
  const TimeZoneLookupScope scope;
  return FindLocalTimeOffset(localSeconds);
}

} // namespace vx::platform
