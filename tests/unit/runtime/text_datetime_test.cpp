// Date-time values, their ISO-8601 text and the local time zone.
#include "platform/time_zone.h"
#include "runtime/errors.h"
#include "runtime/text/datetime.h"
#include "support/time_zone.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace vx::text {
namespace {

using test::ScopedTimeZone;

// Renders a value as local wall-clock text with no zone, the form in which the expectations below
// are written.
std::string LocalText(DateTime value) {
  return DateToISO(value) + "T" + TimeToISO(value);
}

// Goes through EncodeDateTime, so fields outside the calendar throw here just as in the rejection
// test; the time fields default to midnight.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
            int millisecond = 0) {
  return EncodeDateTime({year, month, day, hour, minute, second, millisecond});
}

// The UTC text of a local wall-clock time worked out by the C library alone.
std::string UtcTextByLibc(int year, int month, int day) {
  // Zero-initialised, so the time of day is midnight and only the date is set below.
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  // -1 lets mktime decide from the zone data whether daylight saving time applies on that date.
  local.tm_isdst = -1;
  const std::time_t instant = std::mktime(&local);
  std::tm utc{};
  gmtime_r(&instant, &utc);
  char text[32];
  // Milliseconds are written as a fixed .000 because a time_t holds whole seconds, matching the
  // form DateTimeToISOUtc writes.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &utc);
  return text;
}

// Returns what() of any std::exception the call throws, or "no error", so tests can compare exact
// messages.
template <typename Fn> std::string ErrorOf(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

TEST(DateTimeValue, EncodesTheClassicSerialDays) {
  struct Case {
    double value;
    const char* local;
  };
  // Values count days from 1899-12-30, with the time as the fraction of a day: 45306.4375 is day
  // 45306 plus 0.4375 * 24 = 10.5 hours, so 10:30.
  const Case cases[] = {
      {0, "1899-12-30T00:00:00.000"},
      {1.5, "1899-12-31T12:00:00.000"},
      {-1, "1899-12-29T00:00:00.000"},
      {-1.25, "1899-12-29T06:00:00.000"}, // day toward zero, time as the absolute fraction
      {-693593, "0001-01-01T00:00:00.000"},
      {45306.4375, "2024-01-15T10:30:00.000"},
      {2958465 + 86399999.0 / 86400000, "9999-12-31T23:59:59.999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.local);
    EXPECT_EQ(LocalText(c.value), c.local);
    const DateTimeParts parts = DecodeDateTime(c.value);
    // Encoding the decoded parts must give back the very same double, not merely a nearby one.
    EXPECT_EQ(EncodeDateTime(parts), c.value);
  }
  // The day of -0.5 truncates toward zero to day 0 and the time is the absolute fraction, so -0.5
  // and 0.5 print alike.
  EXPECT_EQ(LocalText(-0.5), "1899-12-30T12:00:00.000");
  // 0.4 of a millisecond rounds down and 0.6 rounds up, to the nearest millisecond.
  EXPECT_EQ(LocalText(0.5 + 0.4 / 86400000), "1899-12-30T12:00:00.000"); // rounds to the ms
  EXPECT_EQ(LocalText(0.5 + 0.6 / 86400000), "1899-12-30T12:00:00.001");
}

TEST(DateTimeValue, RefusesValuesBeyondAnyCalendar) {
  // Not-a-number, infinity and magnitudes past any calendar day all throw EConvertError, both when
  // decoded and when written as UTC.
  for (const double value : {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), -1e10, 1e300}) {
    SCOPED_TRACE(value);
    EXPECT_THROW(DecodeDateTime(value), EConvertError);
    EXPECT_THROW(DateTimeToISOUtc(value), EConvertError);
  }
}

TEST(DateTimeValue, AgreesWithTheCLibraryCalendarOverAllYears) {
  // Samples every 97th serial day from 0001-01-01 to 9999-12-31. Day 25569 is Unix time 0, so (day
  // - 25569) * 86400 is midnight of that day in time_t seconds.
  for (std::int64_t day = -693593; day <= 2958465; day += 97) {
    const std::time_t seconds = (day - 25569) * 86400 + 45296; // 12:34:56
    std::tm utc{};
    ASSERT_NE(gmtime_r(&seconds, &utc), nullptr);
    // The C library's UTC fields go into EncodeDateTime with 789 ms and are decoded back, so both
    // directions are checked against gmtime_r.
    const DateTimeParts parts = DecodeDateTime(At(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                                                  utc.tm_hour, utc.tm_min, utc.tm_sec, 789));
    ASSERT_EQ(std::make_tuple(parts.year, parts.month, parts.day),
              std::make_tuple(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday))
        << "day " << day;
    ASSERT_EQ(std::make_tuple(parts.hour, parts.minute, parts.second, parts.millisecond),
              std::make_tuple(12, 34, 56, 789));
    // Re-encoding the date alone must land on the sampled serial day, which closes the round trip.
    ASSERT_EQ(static_cast<std::int64_t>(At(parts.year, parts.month, parts.day)), day);
  }
}

TEST(DateTimeValue, RejectsFieldsOutsideTheCalendar) {
  struct Case {
    DateTimeParts parts;
    const char* message;
  };
  // 1900 is no leap year under the century rule, while 2000, checked after the loop, is; years 0
  // and 10000 fall outside 0001 to 9999. Date fields and time fields give different messages.
  const Case cases[] = {
      {{2023, 2, 29, 0, 0, 0, 0}, "Invalid argument to date encode"},
      {{1900, 2, 29, 0, 0, 0, 0}, "Invalid argument to date encode"},
      {{0, 1, 1, 0, 0, 0, 0}, "Invalid argument to date encode"},
      {{10000, 1, 1, 0, 0, 0, 0}, "Invalid argument to date encode"},
      {{2024, 13, 1, 0, 0, 0, 0}, "Invalid argument to date encode"},
      {{2024, 1, 1, 24, 0, 0, 0}, "Invalid argument to time encode"},
      {{2024, 1, 1, 0, 0, 60, 0}, "Invalid argument to time encode"},
      {{2024, 1, 1, 0, 0, 0, 1000}, "Invalid argument to time encode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorOf([&] { EncodeDateTime(c.parts); }), c.message);
  }
  EXPECT_EQ(LocalText(At(2000, 2, 29)), "2000-02-29T00:00:00.000");
}

// Istanbul keeps UTC+3 all year since 2016.
class IstanbulTime : public testing::Test {
protected:
  // Every test of the fixture runs with the process time zone set to Europe/Istanbul through this
  // member.
  ScopedTimeZone zone_{"Europe/Istanbul"};
};

TEST_F(IstanbulTime, WritesUtcWithMilliseconds) {
  // 10:30 at UTC+3 is 07:30Z; the 02:00 case below crosses midnight back to 30 June.
  EXPECT_EQ(DateTimeToISOUtc(At(2024, 1, 15, 10, 30)), "2024-01-15T07:30:00.000Z");
  EXPECT_EQ(DateTimeToISOUtc(At(2024, 7, 1, 2, 0, 5, 7)), "2024-06-30T23:00:05.007Z");
  // Year 9 is padded to four digits, giving 24 characters whatever offset the zone applied in year
  // 9.
  EXPECT_EQ(DateTimeToISOUtc(At(9, 3, 4, 12)).size(), 24u);
  EXPECT_EQ(DateToISO(At(987, 6, 5, 4, 3, 2, 1)), "0987-06-05");
  EXPECT_EQ(TimeToISO(At(987, 6, 5, 4, 3, 2, 1)), "04:03:02.001");
}

TEST_F(IstanbulTime, WritesTheZeroDateWithTheZoneDatabaseOffsetOf1899) {
#ifdef _WIN32
  GTEST_SKIP()
      << "Windows has no zone history of 1899 to compare with (its C library stops at 1970)";
#endif
  // The expectation comes from mktime and gmtime_r alone, so the code must apply the same
  // historical offset that the zone database gives for 1899.
  EXPECT_EQ(DateTimeToISOUtc(0), UtcTextByLibc(1899, 12, 30));
}

TEST_F(IstanbulTime, ReadsTheIsoForms) {
  struct Case {
    const char* text;
    const char* local;
  };
  // The empty text and a lone T read as serial day 0. Basic and extended forms mix freely, and
  // fractional seconds are cut to milliseconds rather than rounded, as .1239 giving .123 shows.
  const Case cases[] = {
      {"", "1899-12-30T00:00:00.000"},
      {"2024-01-15", "2024-01-15T00:00:00.000"},
      {"20240115", "2024-01-15T00:00:00.000"},
      {"2024-01-15T", "2024-01-15T00:00:00.000"},
      {"2024-01-15T10:30", "2024-01-15T10:30:00.000"},
      {"2024-01-15T1030", "2024-01-15T10:30:00.000"},
      {"20240115T103015", "2024-01-15T10:30:15.000"},
      {"2024-01-15T10:30:15", "2024-01-15T10:30:15.000"},
      {"2024-01-15T10:30:15.5", "2024-01-15T10:30:15.500"},
      {"2024-01-15T10:30:15.1239", "2024-01-15T10:30:15.123"},
      {"2024-01-15T10:30:15.000000001", "2024-01-15T10:30:15.000"},
      {"2024-01-15T23:59:59.999", "2024-01-15T23:59:59.999"},
      {"T", "1899-12-30T00:00:00.000"},
      {"T10:30", "1899-12-30T10:30:00.000"},
      {"10:30", "1899-12-30T10:30:00.000"},
      {"1030", "1899-12-30T10:30:00.000"},
      {"2024-02-29", "2024-02-29T00:00:00.000"},
      {"0001-01-01", "0001-01-01T00:00:00.000"},
      {"9999-12-31T23:59:59.999", "9999-12-31T23:59:59.999"},
      // With a zone: to UTC by the offset, then to local time (+3).
      {"2024-01-15T10:30:00Z", "2024-01-15T13:30:00.000"},
      {"2024-01-15T10:30Z", "2024-01-15T13:30:00.000"},
      {"2024-01-15T10:30:00+03:00", "2024-01-15T10:30:00.000"},
      {"2024-01-15T10:30:00+0300", "2024-01-15T10:30:00.000"},
      {"2024-01-15T10:30:00.250-05:30", "2024-01-15T19:00:00.250"},
      {"2024-01-15T01:00:00+05:00", "2024-01-14T23:00:00.000"},
      {"2024-01-15T23:30:00-02:00", "2024-01-16T04:30:00.000"},
      {"2024-01-15T10:30:00+23:59", "2024-01-14T13:31:00.000"},
      {"2024-01-15T10:30:00+00:00", "2024-01-15T13:30:00.000"},
  };
  // A zoned text goes to UTC and then to +3: 10:30:00.250-05:30 is 16:00:00.250Z and 19:00:00.250
  // local, and +23:59 moves 10:30 back to 10:31Z the day before, 13:31 local.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LocalText(ISOToDateTime(c.text)), c.local);
    // ISOToDate gives the same value as ISOToDateTime for each of these forms, time of day
    // included.
    EXPECT_EQ(ISOToDate(c.text), ISOToDateTime(c.text));
  }
}

TEST_F(IstanbulTime, ReadsBackWhatItWrites) {
  // Values far from 2024, year 1 among them, must come back unchanged after being written as UTC
  // and read again.
  for (const DateTime local : {At(2024, 1, 15, 10, 30, 0, 1), At(1, 1, 1, 3), At(1950, 6, 1)}) {
    SCOPED_TRACE(LocalText(local));
    EXPECT_EQ(ISOToDateTime(DateTimeToISOUtc(local)), local);
  }
}

// The local "no date" of the service, 0001-01-01 00:00, lies in the year 0 in UTC east of
// Greenwich; its text on Windows follows the zone's earliest rules, on POSIX Istanbul's local
// mean time of before 1880 (+01:55:52).
#ifdef _WIN32
constexpr const char* kIstanbulYearOne = "0000-12-31T22:00:00.000Z";
#else
// 0001-01-01 00:00 minus 01:55:52 is 22:04:08 on the last day of year 0.
constexpr const char* kIstanbulYearOne = "0000-12-31T22:04:08.000Z";
#endif

// Every instant that reading gives is written, and its text reads back to the same value: the
// year 0000 with four digits, years beyond 0000 to 9999 with a sign and six digits.
TEST(DateTimeText, WritesEveryYearThatItReads) {
  struct Case {
    const char* zone;
    const char* text; // read, then written
    const char* written;
  };
  // 9999-12-31T23:59:59-12:00 is twelve hours later in UTC, 10000-01-01T11:59:59Z, written with
  // the expanded +010000 year; the -00:01 of the last case adds one minute.
  const Case cases[] = {
      {"Europe/Istanbul", "0001-01-01T00:00:00", kIstanbulYearOne},
      {"Europe/Istanbul", "0001-01-01T00:00:00+05:00", "0000-12-31T19:00:00.000Z"},
      {"Europe/Istanbul", "0001-01-01T00:00:00+14:00", "0000-12-31T10:00:00.000Z"},
      {"Europe/Istanbul", "0001-01-01T05:00:00+05:00", "0001-01-01T00:00:00.000Z"},
      {"Europe/Istanbul", "9999-12-31T23:59:59-12:00", "+010000-01-01T11:59:59.000Z"},
      {"Europe/Istanbul", "9999-12-31T23:59:59.999-14:00", "+010000-01-01T13:59:59.999Z"},
      {"Europe/Istanbul", "9999-12-31T11:59:59-12:00", "9999-12-31T23:59:59.000Z"},
      {"America/New_York", "9999-12-31T23:59:59.9999999", "+010000-01-01T04:59:59.999Z"},
      {"America/New_York", "9999-12-31T18:59:59.999", "9999-12-31T23:59:59.999Z"},
      {"UTC", "0000-12-31T22:04:08.000Z", "0000-12-31T22:04:08.000Z"},
      {"UTC", "0000-01-01T00:00:00Z", "0000-01-01T00:00:00.000Z"},
      {"UTC", "-000001-12-31T23:59:59.999Z", "-000001-12-31T23:59:59.999Z"},
      {"UTC", "-000001-12-31T23:00:00-01:00", "0000-01-01T00:00:00.000Z"},
      {"UTC", "+010000-01-01T04:59:59.999Z", "+010000-01-01T04:59:59.999Z"},
      {"UTC", "+0100000101T045959Z", "+010000-01-01T04:59:59.000Z"},
      {"UTC", "+185001-01-01T01:59:59.999+02:00", "+185000-12-31T23:59:59.999Z"},
      {"UTC", "-180000-01-01T00:00:00-00:01", "-180000-01-01T00:01:00.000Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.text);
    // Each case sets its own zone for its read and its write.
    ScopedTimeZone zone(c.zone);
    const DateTime local = ISOToDateTime(c.text);
    EXPECT_EQ(DateTimeToISOUtc(local), c.written);
    // The written text must read back to the same local value, so the expanded and year-0000 forms
    // are read as well.
    EXPECT_EQ(ISOToDateTime(c.written), local);
  }
}

TEST_F(IstanbulTime, ReadsTheWrittenYearsOnlyWithAZone) {
  // Each text must be refused with the whole text named; the first five differ from accepted texts
  // only by lacking a zone.
  const char* const cases[] = {
      "0000-12-31T22:04:08.000",      // year 0000 as local time
      "0000-12-31",                   //
      "00001231",                     //
      "+010000-01-01T04:59:59.999",   // an expanded year as local time
      "+010000-01-01",                //
      "-000000-01-01T00:00:00Z",      // no such year
      "+01000-01-01T00:00:00Z",       // five digits
      "+0100000-01-01T00:00:00Z",     // seven digits
      "010000-01-01T00:00:00Z",       // six digits without a sign
      "+-10000-01-01T00:00:00Z",      //
      "+185001-01-01T00:00:00.000Z",  // beyond the years -180000 to +185000
      "-180001-12-31T23:59:59.999Z",  //
      "+185000-12-31T23:00:00-01:01", // within them only before the offset
      "+999999-12-31T23:59:59Z",      //
      "+010100-02-29T00:00:00Z",      // 10100 is no leap year, 10000 is
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ErrorOf([&] { ISOToDateTime(text); }),
              "Value " + std::string(text) + " is not a valid datetime");
  }
  // 10000 is divisible by 400, so its 29 February reads.
  EXPECT_NO_THROW(ISOToDateTime("+010000-02-29T00:00:00Z"));
}

// The instants that texts name, the UTC years -180000 to +185000, are the same in every zone, and
// each millisecond of them reads and is written again as the same text: the local value of such
// an instant holds every millisecond. Texts beyond them are refused in every zone.
TEST(DateTimeText, RangeOfInstantsIsTheSameInEveryZone) {
  // The first and last milliseconds of the range, and instants near them, must survive a read and
  // a write unchanged under every zone.
  const char* const carried[] = {
      "-180000-01-01T00:00:00.000Z", "-180000-01-01T00:00:00.999Z", "-180000-06-30T23:59:59.001Z",
      "+185000-06-30T12:00:00.001Z", "+185000-12-31T23:59:59.999Z", "+185000-12-31T14:59:59.998Z",
  };
  // Texts just outside the range and texts far beyond it are refused alike.
  const char* const refused[] = {
      "-180001-12-31T23:59:59.999Z", "+185001-01-01T00:00:00.000Z", "+200000-01-01T00:00:00.002Z",
      "+217094-05-14T17:23:25.437Z", "-271821-04-20T00:00:00.000Z", "+275760-09-13T00:00:00.000Z",
  };
  // UTC, a zone east of Greenwich and a zone west of it, so a local offset can neither widen nor
  // narrow the range.
  for (const char* zoneName : {"UTC", "Asia/Tokyo", "America/New_York"}) {
    ScopedTimeZone zone(zoneName);
    for (const char* text : carried) {
      SCOPED_TRACE(std::string(zoneName) + " " + text);
      EXPECT_EQ(DateTimeToISOUtc(ISOToDateTime(text)), text);
    }
    for (const char* text : refused) {
      SCOPED_TRACE(std::string(zoneName) + " " + text);
      EXPECT_EQ(ErrorOf([&] { ISOToDateTime(text); }),
                "Value " + std::string(text) + " is not a valid datetime");
    }
  }
}

// No text names a value beyond that range, so none is written: what is written reads back.
TEST(DateTimeText, WritesNoInstantThatNoTextNames) {
  ScopedTimeZone zone("UTC");
  const DateTime lastRead = ISOToDateTime("+185000-12-31T23:59:59.999Z");
  const DateTime firstRead = ISOToDateTime("-180000-01-01T00:00:00.000Z");
  const double oneMs = 1.0 / 86400000;
  // One millisecond after the last readable instant, one day before the first, and two far larger
  // magnitudes must all be refused.
  for (const DateTime value : {lastRead + oneMs, firstRead - 1.0, 184'649'000.375, -1e9}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(ErrorOf([&] { DateTimeToISOUtc(value); }), "Date-time value out of range");
  }
}

// A date carries no zone, so only the years 0001 to 9999 that a date is read with are written.
TEST(DateTimeText, WritesDatesOfTheYearsThatItReads) {
  ScopedTimeZone zone("UTC");
  for (const char* text : {"0001-01-01", "9999-12-31"})
    EXPECT_EQ(DateToISO(ISOToDate(text)), text);
  // These instants read with a zone, but their years lie outside 0001 to 9999, so writing them as
  // a date is refused.
  for (const char* text : {"0000-06-14T00:00:00Z", "-000001-12-31T00:00:00Z",
                           "+010000-01-11T00:00:00Z", "+185000-07-01T00:00:00Z"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ErrorOf([&] { DateToISO(ISOToDateTime(text)); }), "Date-time value out of range");
  }
  // -1e8 serial days lie far before year 1.
  EXPECT_EQ(ErrorOf([&] { DateToISO(-1e8); }), "Date-time value out of range");
}

TEST_F(IstanbulTime, RejectsMalformedTextNamingTheWholeText) {
  // Wrong digit counts, other separators, lowercase designators, leading or trailing characters,
  // out-of-range fields and non-ASCII digits or dashes are all malformed.
  const char* const cases[] = {
      "2024-0115T10:30",
      "202401-15",
      "2024-1-15",
      "24-01-15",
      "2024-01-15 10:30",
      "2024-01-15t10:30",
      "2024-01-15T10:30z",
      "2024-01-15T10:30:00Zx",
      "2024-01-15T10:30:00Z ",
      "2024-01-15T24:00",
      "2024-01-15T10:60",
      "2024-01-15T10:30:60",
      "2024-02-30",
      "2023-02-29",
      "0000-01-01",
      "2024-13-01",
      "2024-00-10",
      "2024-01-00",
      "2024-01-15T10:3015",
      "2024-01-15T1030:15",
      "2024-01-15T10:30:15.",
      "2024-01-15T10:30:15.x",
      "2024-01-15T10:30.5",
      "2024-01-15T10:30+03",
      "2024-01-15T10:30+3:00",
      "2024-01-15T10:30+03:00x",
      "2024-01-15T10",
      "2024-01-15T1",
      "TT",
      "10",
      "x",
      " 2024-01-15",
      "2024-01-15TT10:30",
      "2024-0115",                              // one of two dashes, not 20:24 at -01:15
      "\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA4-01-15", // Arabic-Indic digits
      ("2024\xEF\xBC\x8D"
       "01-15"), // fullwidth hyphen-minus
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // The message quotes the whole text, not just the part that failed.
    EXPECT_EQ(ErrorOf([&] { ISOToDateTime(text); }),
              "Value " + std::string(text) + " is not a valid datetime");
  }
  // The exception type is EConvertError as well.
  EXPECT_THROW(ISOToDateTime("x"), EConvertError);
}

TEST_F(IstanbulTime, RejectsZoneOffsetsOutOfRangeAsTimeEncode) {
  // Offsets of 24 hours or more, or of 60 minutes or more, are well formed but out of range, so
  // they give the time-encode message rather than the malformed-text one.
  for (const char* text : {"2024-01-15T10:30+24:00", "2024-01-15T10:30-2400",
                           "2024-01-15T10:30+03:60", "2024-01-15T10:30-99:99"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ISOToDateTime(text), EConvertError);
    EXPECT_EQ(ErrorOf([&] { ISOToDateTime(text); }), "Invalid argument to time encode");
  }
}

// Berlin: CET +1, CEST +2; in 2024 the clock skips 02:00-03:00 on 31 March and repeats
// 02:00-03:00 on 27 October.
class BerlinTime : public testing::Test {
protected:
  ScopedTimeZone zone_{"Europe/Berlin"};
};

TEST_F(BerlinTime, WritesWithTheOffsetInForce) {
  struct Case {
    DateTime local;
    const char* utc;
  };
  // Just before the March gap CET applies (-1 h) and just after it CEST (-2 h). In the repeated
  // October hour standard time applies, so 02:00 local is 01:00Z and 03:00 is 02:00Z.
  const Case cases[] = {
      {At(2024, 1, 15, 10, 30), "2024-01-15T09:30:00.000Z"},
      {At(2024, 7, 1, 10, 30), "2024-07-01T08:30:00.000Z"},
      {At(2024, 3, 31, 1, 59, 59, 999), "2024-03-31T00:59:59.999Z"},
      {At(2024, 3, 31, 3), "2024-03-31T01:00:00.000Z"},
      {At(2024, 10, 27, 1, 59, 59), "2024-10-26T23:59:59.000Z"},
      {At(2024, 10, 27, 2, 30), "2024-10-27T01:30:00.000Z"}, // repeated: standard time
      {At(2024, 10, 27, 2), "2024-10-27T01:00:00.000Z"},
      {At(2024, 10, 27, 3), "2024-10-27T02:00:00.000Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utc);
    EXPECT_EQ(DateTimeToISOUtc(c.local), c.utc);
  }
}

TEST_F(BerlinTime, RefusesToWriteASkippedLocalTime) {
  // Three local times inside the skipped hour, its start and its last millisecond included.
  for (const DateTime local :
       {At(2024, 3, 31, 2, 30), At(2024, 3, 31, 2), At(2024, 3, 31, 2, 59, 59, 999)}) {
    SCOPED_TRACE(LocalText(local));
    EXPECT_THROW(LocalToUtc(local), InvalidLocalTime);
    const std::string message = ErrorOf([&] { DateTimeToISOUtc(local); });
    // The UTC writer's message must name the skipped local time.
    EXPECT_NE(message.find(LocalText(local)), std::string::npos) << message;
  }
}

TEST_F(BerlinTime, ReadsUtcIntoTheLocalOffsetOfThatInstant) {
  struct Case {
    const char* text;
    const char* local;
  };
  // 00:59:59Z is still CET and 01:00Z already CEST, so the local clock jumps from 01:59:59 to
  // 03:00. 00:30Z and 01:30Z both read as local 02:30, which cannot tell them apart.
  const Case cases[] = {
      {"2024-07-01T10:00:00Z", "2024-07-01T12:00:00.000"},
      {"2024-01-15T10:00:00Z", "2024-01-15T11:00:00.000"},
      {"2024-03-31T00:59:59Z", "2024-03-31T01:59:59.000"},
      {"2024-03-31T01:00:00Z", "2024-03-31T03:00:00.000"},
      {"2024-10-27T00:30:00Z", "2024-10-27T02:30:00.000"}, // the first 02:30 (summer time)
      {"2024-10-27T01:30:00Z", "2024-10-27T02:30:00.000"}, // the second 02:30
      {"2024-07-01T10:00:00+05:00", "2024-07-01T07:00:00.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LocalText(ISOToDateTime(c.text)), c.local);
  }
  // UtcToLocal converts a UTC value directly, with the summer offset of +2 in July.
  EXPECT_EQ(LocalText(UtcToLocal(At(2024, 7, 1, 10))), "2024-07-01T12:00:00.000");
}

TEST_F(BerlinTime, AdapterTellsUniqueRepeatedAndSkippedHours) {
  struct Case {
    DateTime local;
    platform::LocalTimeKind kind;
    int offset;
  };
  // A repeated hour reports the standard offset of 3600 seconds; a skipped hour's offset is not
  // checked.
  const Case cases[] = {
      {At(2024, 1, 15, 12), platform::LocalTimeKind::Unique, 3600},
      {At(2024, 7, 1, 12), platform::LocalTimeKind::Unique, 7200},
      {At(2024, 10, 27, 2, 30), platform::LocalTimeKind::Repeated, 3600},
      {At(2024, 3, 31, 2, 30), platform::LocalTimeKind::Skipped, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(LocalText(c.local));
    // The local wall-clock time counted in seconds since 1970 as if it were UTC: the serial day
    // (25569 is 1970-01-01) plus the hour and minute, since no case has seconds.
    const std::int64_t seconds = (static_cast<std::int64_t>(c.local) - 25569) * 86400 +
                                 DecodeDateTime(c.local).hour * 3600 +
                                 DecodeDateTime(c.local).minute * 60;
    // LocalTimeOffset is given wall-clock seconds, not a UTC instant, and classifies them under
    // the current zone.
    const platform::LocalTimeInfo info = platform::LocalTimeOffset(seconds);
    EXPECT_EQ(info.kind, c.kind);
    if (c.kind != platform::LocalTimeKind::Skipped) {
      EXPECT_EQ(info.utcOffsetSeconds, c.offset);
    }
  }
}

// Dublin marks its winter time (GMT) as daylight saving time in the zone data; the repeated hour
// still takes the winter offset the clock falls back to.
TEST(DublinTime, RepeatedHourTakesTheWinterOffset) {
  ScopedTimeZone zone("Europe/Dublin");
  // 01:30 on 27 October is in the repeated hour, and 01:30Z means the winter offset of zero was
  // taken; July is one hour ahead.
  EXPECT_EQ(DateTimeToISOUtc(At(2024, 10, 27, 1, 30)), "2024-10-27T01:30:00.000Z");
  EXPECT_EQ(DateTimeToISOUtc(At(2024, 7, 1, 12)), "2024-07-01T11:00:00.000Z");
  // 01:30 on 31 March falls in the hour the clock skips.
  EXPECT_THROW(LocalToUtc(At(2024, 3, 31, 1, 30)), InvalidLocalTime);
}

// The same instants both ways under each zone in turn, back to the first one: nothing learnt
// under one zone may answer for another.
TEST(TimeZoneChange, FollowsTzSetDuringTheProcess) {
  struct Case {
    const char* zone;
    const char* written; // the local 2024-01-15 10:30 as UTC
    DateTime readLocal;  // "2024-01-15T07:30:00Z" on the local clock
  };
  // Returning to Istanbul after UTC shows that no offset is kept from an earlier zone.
  const Case cases[] = {
      {"Europe/Istanbul", "2024-01-15T07:30:00.000Z", At(2024, 1, 15, 10, 30)},
      {"UTC", "2024-01-15T10:30:00.000Z", At(2024, 1, 15, 7, 30)},
      {"Europe/Istanbul", "2024-01-15T07:30:00.000Z", At(2024, 1, 15, 10, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    // Set inside the loop, so each case changes the zone while the process runs.
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(DateTimeToISOUtc(At(2024, 1, 15, 10, 30)), c.written);
    EXPECT_EQ(ISOToDateTime("2024-01-15T07:30:00Z"), c.readLocal);
  }
}

} // namespace
} // namespace vx::text
