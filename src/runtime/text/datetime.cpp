#include "runtime/text/datetime.h"

#include "platform/time_zone.h"
#include "runtime/errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vx::text {
namespace {

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kMsPerDay = 86400 * kMsPerSecond;
constexpr std::int64_t kUnixEpochDay = 25569; // 1970-01-01 counted from 1899-12-30
// Far beyond any calendar date the library meets, yet small enough that milliseconds fit in 64
// bits.
constexpr double kMaxAbsDays = 1e9;

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1899-12-30 in the proleptic Gregorian calendar (civil-from-days in reverse, with
// years starting in March so that the leap day comes last).
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2;
  const std::int64_t era = FloorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468 + kUnixEpochDay;
}

void CivilFromDays(std::int64_t days, DateTimeParts& parts) {
  const std::int64_t z = days - kUnixEpochDay + 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  parts.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  parts.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  parts.year = static_cast<int>(yearOfEra + era * 400 + (parts.month <= 2));
}

// A date-time as a serial value keeps the day toward zero and the time of day as the absolute
// fraction, so values before 1899-12-30 are not linear in time. Milliseconds counted on a straight
// line from 1899-12-30 00:00 make offsets plain additions.
std::int64_t ToLinearMs(DateTime value) {
  if (!std::isfinite(value) || std::fabs(value) > kMaxAbsDays) {
    throw EConvertError("Date-time value out of range");
  }
  // The whole days and the fraction apart: taking the integral part off is exact, so far from
  // 1899 the milliseconds are as near as the value holds them, not those of a rounded product.
  const double wholeDays = std::trunc(value);
  auto days = static_cast<std::int64_t>(wholeDays);
  auto timeOfDay =
      static_cast<std::int64_t>(std::llround(std::fabs(value - wholeDays) * kMsPerDay));
  if (timeOfDay == kMsPerDay) {
    days += value < 0 ? -1 : 1;
    timeOfDay = 0;
  }
  return days * kMsPerDay + timeOfDay;
}

DateTime FromLinearMs(std::int64_t linearMs) {
  const std::int64_t days = FloorDiv(linearMs, kMsPerDay);
  const std::int64_t timeOfDay = linearMs - days * kMsPerDay;
  const std::int64_t serialMs = days < 0 ? days * kMsPerDay - timeOfDay : linearMs;
  return static_cast<double>(serialMs) / static_cast<double>(kMsPerDay);
}

std::int64_t ToSeconds(std::int64_t linearMs) {
  return FloorDiv(linearMs - kUnixEpochDay * kMsPerDay, kMsPerSecond);
}

// Writes the number with at least `width` digits, zeros first and a sign before them when it is
// negative (as printf's "%.4d" does).
char* PutDigits(char* out, int value, int width) {
  if (value < 0)
    *out++ = '-';
  char digits[12];
  char* const end = std::to_chars(digits, digits + sizeof digits, std::abs(value)).ptr;
  const auto count = static_cast<int>(end - digits);
  out = std::fill_n(out, std::max(width - count, 0), '0');
  return std::copy(digits, end, out);
}

// The years 0000 to 9999 with four digits; others in ISO 8601's expanded form, a sign and six
// digits ("+010000", "-000001"), as ECMAScript writes them. The reader takes both, so every
// instant has a text that reads back to it.
char* PutYear(char* out, int year) {
  if (year >= 0 && year <= 9999)
    return PutDigits(out, year, 4);
  if (year > 0)
    *out++ = '+';
  return PutDigits(out, year, 6);
}

// "yyyy-mm-dd"
char* PutDate(char* out, const DateTimeParts& parts) {
  out = PutYear(out, parts.year);
  *out++ = '-';
  out = PutDigits(out, parts.month, 2);
  *out++ = '-';
  return PutDigits(out, parts.day, 2);
}

// "hh:nn:ss.zzz"
char* PutTime(char* out, const DateTimeParts& parts) {
  out = PutDigits(out, parts.hour, 2);
  *out++ = ':';
  out = PutDigits(out, parts.minute, 2);
  *out++ = ':';
  out = PutDigits(out, parts.second, 2);
  *out++ = '.';
  return PutDigits(out, parts.millisecond, 3);
}

// Room for the longest "yyyy-mm-ddThh:nn:ss.zzzZ" that a date-time in range can give.
constexpr std::size_t kMaxIsoChars = 48;

// "yyyy-mm-ddThh:nn:ss.zzz" followed by the suffix.
std::string LocalText(DateTime value, std::string_view suffix = {}) {
  const DateTimeParts parts = DecodeDateTime(value);
  char text[kMaxIsoChars];
  char* out = PutDate(text, parts);
  *out++ = 'T';
  out = PutTime(out, parts);
  out = std::copy(suffix.begin(), suffix.end(), out);
  return std::string(text, out);
}

// --- ISO-8601 reading ---

struct ZoneInfo {
  int offsetHours = 0;
  int offsetMinutes = 0; // carries the sign of the hours
  bool hasZone = false;
  bool isUtc = false;
};

bool IsDigitChar(char c) {
  return c >= '0' && c <= '9';
}

// Reads `count` ASCII digits at `pos` into `value`.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& value) {
  if (text.size() - pos < static_cast<std::size_t>(count))
    return false;
  value = 0;
  for (int i = 0; i < count; ++i, ++pos) {
    if (!IsDigitChar(text[pos]))
      return false;
    value = value * 10 + (text[pos] - '0');
  }
  return true;
}

bool Accept(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c)
    return false;
  ++pos;
  return true;
}

// "yyyy-mm-dd" or "yyyymmdd", the year also as a sign and six digits; the empty text is the zero
// date. The year is any that the form holds: which years a text may have depends on its zone.
bool TryParseISODate(std::string_view text, std::int64_t& days, int& year) {
  days = 0;
  year = 1899;
  if (text.empty())
    return true;
  std::size_t pos = 0;
  int month = 0, day = 0;
  if (text[0] == '+' || text[0] == '-') {
    ++pos;
    if (!ReadDigits(text, pos, 6, year) || (text[0] == '-' && year == 0))
      return false; // "-000000" is no year (ECMAScript refuses it too)
    year = text[0] == '-' ? -year : year;
  } else if (!ReadDigits(text, pos, 4, year)) {
    return false;
  }
  const bool dashed = Accept(text, pos, '-');
  if (!ReadDigits(text, pos, 2, month))
    return false;
  if (dashed && !Accept(text, pos, '-'))
    return false;
  if (!ReadDigits(text, pos, 2, day) || pos != text.size())
    return false;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return false;
  days = DaysFromCivil(year, month, day);
  return true;
}

// A date-time read as local time has a year from 0001 to 9999. Year 0000 and the expanded years
// are read only with a zone: they are the UTC texts of local times near the ends of that range,
// as the writer gives them.
bool IsLocalYear(int year) {
  return year >= 1 && year <= 9999;
}

// "hh[:]mm[[:]ss[.f…]][Z|±hh[:]mm]"; the colons of one time agree. The empty text is midnight.
bool TryParseISOTime(std::string_view text, std::int64_t& ms, ZoneInfo& zone) {
  ms = 0;
  if (text.empty())
    return true;
  const auto atZoneOrEnd = [&](std::size_t pos) {
    return pos >= text.size() || text[pos] == 'Z' || text[pos] == '+' || text[pos] == '-';
  };
  std::size_t pos = 0;
  int hours = 0, minutes = 0, seconds = 0, millis = 0;
  if (!ReadDigits(text, pos, 2, hours))
    return false;
  const bool colons = Accept(text, pos, ':');
  if (!ReadDigits(text, pos, 2, minutes))
    return false;
  if (!atZoneOrEnd(pos)) {
    if (colons && !Accept(text, pos, ':'))
      return false;
    if (!ReadDigits(text, pos, 2, seconds))
      return false;
  }
  if (!atZoneOrEnd(pos)) {
    if (!Accept(text, pos, '.'))
      return false;
    const std::size_t start = pos;
    for (int weight = 100; !atZoneOrEnd(pos); ++pos, weight /= 10) {
      if (!IsDigitChar(text[pos]))
        return false;
      millis += (text[pos] - '0') * weight; // digits past the third weigh 0
    }
    if (pos == start)
      return false;
  }
  ZoneInfo found;
  if (pos < text.size()) {
    found.hasZone = true;
    const char designator = text[pos++];
    if (designator == 'Z') {
      if (pos != text.size())
        return false;
      found.isUtc = true;
    } else {
      int offsetHours = 0, offsetMinutes = 0;
      if (!ReadDigits(text, pos, 2, offsetHours))
        return false;
      Accept(text, pos, ':');
      if (!ReadDigits(text, pos, 2, offsetMinutes) || pos != text.size())
        return false;
      const int sign = designator == '-' ? -1 : 1;
      found.offsetHours = sign * offsetHours;
      found.offsetMinutes = sign * offsetMinutes;
    }
  }
  if (hours >= 24 || minutes >= 60 || seconds >= 60)
    return false;
  ms = ((hours * 60 + minutes) * 60 + seconds) * kMsPerSecond + millis;
  zone = found;
  return true;
}

// A date with only one of its two dashes ("2024-0115", "202401-15"). Such a text is a
// malformed date, never a time: read as one, "2024-0115" would be 20:24 at offset -01:15.
bool IsOneDashDate(std::string_view text) {
  constexpr std::size_t kLength = 9;
  if (text.size() != kLength || (text[4] == '-') == (text[6] == '-'))
    return false;
  return std::count_if(text.begin(), text.end(), IsDigitChar) == kLength - 1;
}

// Moves a date-time written at a zone offset to UTC.
std::int64_t ApplyZoneOffset(const ZoneInfo& zone, std::int64_t linearMs) {
  if (zone.offsetHours <= -24 || zone.offsetHours >= 24 || zone.offsetMinutes <= -60 ||
      zone.offsetMinutes >= 60) {
    throw EConvertError("Invalid argument to time encode");
  }
  return linearMs - (zone.offsetHours * 60 + zone.offsetMinutes) * 60 * kMsPerSecond;
}

// The instants a text may name, and so the only ones written: the UTC years -180000 to
// +185000. A date-time value holds every millisecond only while it lies less than 2^26 days
// from 1899-12-30 (beyond, a double's step exceeds a millisecond); the range keeps the instant
// and its local time in any zone (less than a day away) inside that, so the bound does not
// depend on the host's zone and a text read and written again is the same to the millisecond.
constexpr int kFirstYear = -180000;
constexpr int kLastYear = 185000;
constexpr std::int64_t kFirstDay = DaysFromCivil(kFirstYear, 1, 1);
constexpr std::int64_t kEndDay = DaysFromCivil(kLastYear + 1, 1, 1);
constexpr std::int64_t kExactDays = std::int64_t{1} << 26;
static_assert(-kFirstDay + 1 < kExactDays && kEndDay + 1 < kExactDays);

bool IsInstantInRange(std::int64_t utcLinearMs) {
  return utcLinearMs >= kFirstDay * kMsPerDay && utcLinearMs < kEndDay * kMsPerDay;
}

} // namespace

DateTime EncodeDateTime(const DateTimeParts& parts) {
  if (parts.year < 1 || parts.year > 9999 || parts.month < 1 || parts.month > 12 || parts.day < 1 ||
      parts.day > DaysInMonth(parts.year, parts.month)) {
    throw EConvertError("Invalid argument to date encode");
  }
  if (parts.hour < 0 || parts.hour >= 24 || parts.minute < 0 || parts.minute >= 60 ||
      parts.second < 0 || parts.second >= 60 || parts.millisecond < 0 ||
      parts.millisecond >= 1000) {
    throw EConvertError("Invalid argument to time encode");
  }
  const std::int64_t timeOfDay =
      ((parts.hour * 60 + parts.minute) * 60 + parts.second) * kMsPerSecond + parts.millisecond;
  return FromLinearMs(DaysFromCivil(parts.year, parts.month, parts.day) * kMsPerDay + timeOfDay);
}

DateTimeParts DecodeDateTime(DateTime value) {
  const std::int64_t linearMs = ToLinearMs(value);
  const std::int64_t days = FloorDiv(linearMs, kMsPerDay);
  auto timeOfDay = static_cast<int>(linearMs - days * kMsPerDay);
  DateTimeParts parts;
  CivilFromDays(days, parts);
  parts.millisecond = timeOfDay % 1000;
  timeOfDay /= 1000;
  parts.second = timeOfDay % 60;
  timeOfDay /= 60;
  parts.minute = timeOfDay % 60;
  parts.hour = timeOfDay / 60;
  return parts;
}

DateTime LocalToUtc(DateTime local) {
  const std::int64_t linearMs = ToLinearMs(local);
  const platform::LocalTimeInfo info = platform::LocalTimeOffset(ToSeconds(linearMs));
  if (info.kind == platform::LocalTimeKind::Skipped) {
    throw InvalidLocalTime("Local time " + LocalText(local) +
                           " does not exist in the local time zone (the clock skips it)");
  }
  return FromLinearMs(linearMs - info.utcOffsetSeconds * kMsPerSecond);
}

DateTime UtcToLocal(DateTime utc) {
  const std::int64_t linearMs = ToLinearMs(utc);
  return FromLinearMs(linearMs + platform::UtcOffsetAt(ToSeconds(linearMs)) * kMsPerSecond);
}

std::string DateTimeToISOUtc(DateTime local) {
  // Only an instant that a text may name is written: what is written must read back, and no
  // text that the reader takes gives a value beyond that range.
  const DateTime utc = LocalToUtc(local);
  if (!IsInstantInRange(ToLinearMs(utc)))
    throw EConvertError("Date-time value out of range");
  return LocalText(utc, "Z");
}

std::string DateToISO(DateTime value) {
  // A date carries no zone, so only the years that a date without a zone is read with.
  const DateTimeParts parts = DecodeDateTime(value);
  if (!IsLocalYear(parts.year))
    throw EConvertError("Date-time value out of range");
  char text[kMaxIsoChars];
  return std::string(text, PutDate(text, parts));
}

std::string TimeToISO(DateTime value) {
  char text[kMaxIsoChars];
  return std::string(text, PutTime(text, DecodeDateTime(value)));
}

DateTime ISOToDateTime(std::string_view text) {
  if (text.empty())
    return 0;
  std::int64_t days = 0, timeOfDay = 0;
  int year = 1899;
  ZoneInfo zone;
  bool parsed;
  if (const std::size_t t = text.find('T'); t != std::string_view::npos) {
    parsed = TryParseISODate(text.substr(0, t), days, year) &&
             TryParseISOTime(text.substr(t + 1), timeOfDay, zone) &&
             (zone.hasZone || IsLocalYear(year));
  } else {
    parsed = (TryParseISODate(text, days, year) && IsLocalYear(year)) ||
             (!IsOneDashDate(text) && TryParseISOTime(text, timeOfDay, zone));
  }
  const auto invalid = [&] {
    return EConvertError("Value " + std::string(text) + " is not a valid datetime");
  };
  if (!parsed)
    throw invalid();
  const std::int64_t linearMs = days * kMsPerDay + timeOfDay;
  if (!zone.hasZone)
    return FromLinearMs(linearMs);
  const std::int64_t utcLinearMs = ApplyZoneOffset(zone, linearMs);
  if (!IsInstantInRange(utcLinearMs))
    throw invalid();
  return UtcToLocal(FromLinearMs(utcLinearMs));
}

DateTime ISOToDate(std::string_view text) {
  return ISOToDateTime(text);
}

} // namespace vx::text
