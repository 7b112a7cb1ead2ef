/*
 * Tests the converter's scalar reads and writes: which wrapper its reads go through, how its
 * text-level reads treat input that is not one JSON value, and round trips of strings, numbers,
 * booleans, date-times and bytes. Failures are checked by the message of the EConvertError they
 * raise, caught by ConvertErrorMessage. The date-time test pins the process time zone with
 * ScopedTimeZone, so the shift between local time and UTC is known.
 */
#include "runtime/errors.h"
#include "runtime/json/custom_json_converter.h"
#include "support/time_zone.h"
#include "unit/runtime/json_test_support.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace vx {
namespace {

using test::ScopedTimeZone;

using json::Value;
using json::ValuePtr;

// Builds the expected DateTime from local calendar fields, with the last one in milliseconds, so
// checks compare against local time rather than UTC.
DateTime LocalDateTime(int year, int month, int day, int hour, int minute, int second, int ms) {
  return text::EncodeDateTime({year, month, day, hour, minute, second, ms});
}

// A wrapper that marks every text it reads, to see which wrapper a converter goes through.
class MarkingWrapper : public TJsonWrapper {
public:
  // The "marked:" prefix shows whether a converter reads through this wrapper; the date-time error
  // message further down carries it too.
  std::string StringFromJsonValue(const Value* value) const override {
    return "marked:" + TJsonWrapper::StringFromJsonValue(value);
  }
};

TEST(JsonConverter, UsesSharedWrapperOrTheGivenOne) {
  auto first = std::make_unique<TCustomJsonConverter>();
  EXPECT_EQ(&first->Json(), &DefaultJsonWrapper());
  first.reset(); // the shared wrapper outlives its converters
  TCustomJsonConverter second;
  EXPECT_EQ(second.StringFromJson(R"("x")"), "x");

  MarkingWrapper marking;
  const TCustomJsonConverter converter(marking);
  EXPECT_EQ(&converter.Json(), &marking);
  EXPECT_EQ(converter.StringFromJson(R"("x")"), "marked:x");
  // Date-times and bytes read their text through the same operation.
  EXPECT_EQ(ConvertErrorMessage([&] { converter.TDateTimeFromJson(R"("")"); }),
            "Value marked: is not a valid datetime");
}

TEST(JsonConverter, TextLevelReadsNonJsonAsDefault) {
  const TCustomJsonConverter converter;
  // None of these is exactly one JSON value: empty, unparsable, unfinished, two values, or
  // single-quoted, so every typed read returns its default rather than raising.
  for (const char* source : {"", "not json", "{", "{} {}", "'text'"}) {
    SCOPED_TRACE(source);
    EXPECT_EQ(converter.StringFromJson(source), "");
    EXPECT_EQ(converter.IntegerFromJson(source), 0);
    EXPECT_EQ(converter.Int64FromJson(source), 0);
    EXPECT_EQ(converter.DoubleFromJson(source), 0.0);
    EXPECT_FALSE(converter.BooleanFromJson(source));
    EXPECT_EQ(converter.TDateTimeFromJson(source), 0.0);
    EXPECT_EQ(converter.TDateFromJson(source), 0.0);
    EXPECT_TRUE(converter.TBytesFromJson(source).empty());
  }
}

TEST(JsonConverter, TextLevelRoundTrips) {
  const TCustomJsonConverter converter;
  EXPECT_EQ(converter.StringToJson("say \"hi\"\n"), R"("say \"hi\"\n")");
  EXPECT_EQ(converter.StringFromJson(R"("say \"hi\"\n")"), "say \"hi\"\n");
  // A number read as a string gives the text "1.5" for "1.50".
  EXPECT_EQ(converter.StringFromJson("1.50"), "1.5");
  EXPECT_EQ(converter.IntegerToJson(-42), "-42");
  EXPECT_EQ(converter.IntegerFromJson(" -42 "), -42);
  EXPECT_EQ(converter.Int64ToJson(1234567890123), "1234567890123");
  EXPECT_EQ(converter.Int64FromJson("1234567890123"), 1234567890123);
  EXPECT_EQ(converter.DoubleToJson(12.5), "12.5");
  EXPECT_EQ(converter.DoubleFromJson("12.5"), 12.5);
  EXPECT_EQ(converter.BooleanToJson(true), "true");
  EXPECT_TRUE(converter.BooleanFromJson("true"));
  // The quoted text is a JSON string, not a boolean, so it reads as false.
  EXPECT_FALSE(converter.BooleanFromJson(R"("true")"));
  // A fractional form raises even when the value is whole.
  EXPECT_EQ(ConvertErrorMessage([&] { converter.IntegerFromJson("5.0"); }),
            "'5.0' is not a valid integer value");
}

TEST(JsonConverter, DateTimesTravelAsUtcText) {
  const ScopedTimeZone zone("Europe/Istanbul"); // UTC+3 all year
  const TCustomJsonConverter converter;
  const DateTime local = LocalDateTime(2024, 1, 15, 1, 30, 45, 123);

  const ValuePtr dateTime = converter.TDateTimeToJsonValue(local);
  ASSERT_TRUE(dateTime->IsString());
  // 01:30:45.123 local at UTC+3 is 22:30:45.123 the day before in UTC, so the written text also
  // moves back one date.
  EXPECT_EQ(dateTime->Text(), "2024-01-14T22:30:45.123Z");
  EXPECT_EQ(converter.TDateTimeFromJsonValue(dateTime.get()), local);
  // A date is written from the local calendar, so it stays on the 15th where the UTC date-time
  // shows the 14th.
  EXPECT_EQ(converter.TDateToJsonValue(local)->Text(), "2024-01-15");
  // A date-only text reads as local midnight of that day.
  EXPECT_EQ(converter.TDateFromJsonValue(Value::MakeString("2024-01-15").get()),
            LocalDateTime(2024, 1, 15, 0, 0, 0, 0));
  EXPECT_EQ(converter.TDateTimeToJson(local), R"("2024-01-14T22:30:45.123Z")");
  EXPECT_EQ(converter.TDateTimeFromJson(R"("2024-01-14T22:30:45.123Z")"), local);
  EXPECT_EQ(converter.TDateToJson(local), R"("2024-01-15")");

  // Anything but a string or a number reads as the empty text: the zero date-time.
  for (const ValuePtr& empty : {Value::MakeNull(), Value::MakeBool(true), Value::MakeString("")}) {
    EXPECT_EQ(converter.TDateTimeFromJsonValue(empty.get()), 0.0);
  }
  // A null pointer reads like the empty text, as zero.
  EXPECT_EQ(converter.TDateTimeFromJsonValue(nullptr), 0.0);
  EXPECT_EQ(ConvertErrorMessage(
                [&] { converter.TDateTimeFromJsonValue(Value::MakeString("yesterday").get()); }),
            "Value yesterday is not a valid datetime");
  // A number is read by its text "42", which is no date-time, so it raises instead of giving zero.
  EXPECT_EQ(ConvertErrorMessage([&] { converter.TDateTimeFromJson("42"); }),
            "Value 42 is not a valid datetime");
}

TEST(JsonConverter, BytesTravelAsPaddedBase64) {
  const TCustomJsonConverter converter;
  const Bytes bytes = {0x00, 0x01, 0x02, 0xFF};
  // No bytes still write a JSON string, the empty one, not null.
  const ValuePtr empty = converter.TBytesToJsonValue({});
  ASSERT_TRUE(empty->IsString());
  EXPECT_EQ(empty->Text(), "");
  // The first three bytes encode as "AAEC"; the lone 0xFF gives "/w", padded by "==" to four
  // characters.
  EXPECT_EQ(converter.TBytesToJsonValue(bytes)->Text(), "AAEC/w==");
  EXPECT_EQ(converter.TBytesFromJsonValue(Value::MakeString("AAEC/w==").get()), bytes);
  EXPECT_TRUE(converter.TBytesFromJsonValue(Value::MakeNull().get()).empty());
  EXPECT_TRUE(converter.TBytesFromJsonValue(nullptr).empty());
  EXPECT_EQ(converter.TBytesToJson(bytes), R"("AAEC/w==")");
  EXPECT_EQ(converter.TBytesFromJson(R"("AAEC/w==")"), bytes);
}

} // namespace
} // namespace vx
