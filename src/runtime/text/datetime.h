#pragma once
// Date-time values and their ISO-8601 text.
//
// A DateTime is a local calendar date and time of day with millisecond resolution, held as
// days since 1899-12-30 00:00:00.000 whose fraction is the time of day. 0 is the zero
// date-time, which is also what an empty text reads as.
#include "platform/time_zone.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

using DateTime = double;

namespace text {

// Holds the calling thread to one look-up of the local zone while it lives; an export call holds
// one around all the date-times it converts.
using LocalZoneScope = platform::TimeZoneLookupScope;

struct DateTimeParts {
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Exact calendar arithmetic (proleptic Gregorian); throws EConvertError
// "Invalid argument to date encode" / "Invalid argument to time encode" on bad fields.
DateTime EncodeDateTime(const DateTimeParts& parts);
// Rounds to the nearest millisecond before splitting. A value that is not finite or lies more
// than 1e9 days from the zero date-time throws EConvertError.
DateTimeParts DecodeDateTime(DateTime value);

// Local <-> UTC through the platform's time zone (TZ on POSIX). LocalToUtc throws
// InvalidLocalTime for a local time inside a skipped hour; a repeated hour takes the
// standard-time offset.
DateTime LocalToUtc(DateTime local);
DateTime UtcToLocal(DateTime utc);

// "yyyy-mm-ddThh:nn:ss.zzzZ" of the UTC form of a local date-time: 24 characters for the years
// 0000 to 9999, the others with a sign and six digits ("+010000-01-01T04:59:59.999Z"). Throws
// InvalidLocalTime for a local time that has no instant (the clock skips it), and EConvertError
// "Date-time value out of range" for a value that is not finite or whose instant lies outside the
// UTC years -180000 to +185000, the instants that ISOToDateTime reads. Every value that
// ISOToDateTime gives is written, and reads back to the same value.
std::string DateTimeToISOUtc(DateTime local);
// "yyyy-mm-dd" of the date part; EConvertError "Date-time value out of range" outside the years
// 0001 to 9999, the years that ISOToDate reads a date without a zone with.
std::string DateToISO(DateTime value);
std::string TimeToISO(DateTime value);

// ISO-8601 text to a local date-time. Empty text gives 0. A text without a zone has a year from
// 0001 to 9999; one with a zone may also have the year 0000 or an expanded year, naming an instant
// of the UTC years -180000 to +185000. Throws EConvertError "Value %s is not a valid datetime" or
// "Invalid argument to time encode".
DateTime ISOToDateTime(std::string_view text);
DateTime ISOToDate(std::string_view text);

} // namespace text
} // namespace vx
