/*
 * Tests for the JSON wrapper and its number text rules. Covered here are the text given for a
 * number, general-format writing of doubles, reading values as integers, 64-bit integers, doubles,
 * strings and booleans, writing primitives, kind tests, object and array members, and whole-text
 * parsing. Most tests run a table of cases through the shared default wrapper, with SCOPED_TRACE
 * naming each row's input. Reads that may refuse go through ConvertErrorMessage, which gives the
 * conversion error's message or nullopt when nothing was raised.
 */
#include "runtime/errors.h"
#include "runtime/json/json_wrapper.h"
#include "support/locale.h"
#include "unit/runtime/json_test_support.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace vx {
namespace {

using json::Value;
using json::ValuePtr;

// Short accessor so each call reads Json().X. It returns the object DefaultJsonWrapper gives, and
// ParsesOneValueOnly checks this by address.
const TJsonWrapper& Json() {
  return DefaultJsonWrapper();
}

// A parse failure is recorded with the input text as a non-fatal failure, but the null pointer is
// still returned. The test goes on, and the failing row is named by its text.
ValuePtr Parsed(const std::string& text) {
  ValuePtr value = json::Parse(text);
  EXPECT_NE(value, nullptr) << text;
  return value;
}

// The exact message expected when an integer read refuses a value, built from the raw JSON text:
// "5.0" gives "'5.0' is not a valid integer value".
std::string NotInteger(const std::string& text) {
  return "'" + text + "' is not a valid integer value";
}

// Each row pairs a JSON number's text with the text the library gives for it. Values keep at most
// 15 significant digits, so 0.30000000000000004 gives "0.3". E-notation starts at an exponent of
// 15 (1e14 stays plain, 1e15 gives "1E15") and below -4 (0.0001 stays, 0.00001 gives "1E-5").
// Trailing zeros and the sign of zero drop.
TEST(JsonNumberText, IntegersLongNumbersAndGeneralDoubleFormat) {
  struct Case {
    const char* jsonText;
    const char* numberText;
  };
  // Exponents too negative for a double, including ones too large for any 64-bit integer, still
  // give "0" rather than failing.
  const Case cases[] = {
      {"1234", "1234"},
      {"42", "42"},
      {"-7", "-7"},
      {"0", "0"},
      {"-0", "0"},
      {"0.0", "0"},
      {"1.50", "1.5"},
      {"-1.5", "-1.5"},
      {"5.0", "5"},
      {"1e3", "1000"},
      {"1E+3", "1000"},
      {"0.1", "0.1"},
      {"0.30000000000000004", "0.3"},
      {"3.14159265358979323846", "3.14159265358979"},
      {"0.0001", "0.0001"},
      {"0.000123", "0.000123"},
      {"0.00001", "1E-5"},
      {"2.5e-5", "2.5E-5"},
      {"1.23456789012345e-5", "1.23456789012345E-5"},
      {"1e14", "100000000000000"},
      {"999999999999999.4", "999999999999999"},
      {"1e15", "1E15"},
      {"1.5e20", "1.5E20"},
      {"-1.5e20", "-1.5E20"},
      // 15 digits would round past the largest double, so its text has 17.
      {"1.7976931348623157e308", "1.7976931348623157E308"},
      {"-1.7976931348623157e308", "-1.7976931348623157E308"},
      {"1.797693134862314e308", "1.79769313486231E308"},
      {"2.2250738585072014e-308", "2.2250738585072E-308"},
      {"5e-324", "4.94065645841247E-324"},
      {"1e-400", "0"},
      {"0.000000000000000000000000000000000000000000000000001e-300", "0"},
      {"0.1e-9223372036854775808", "0"},
      {"-0.1e-99999999999999999999", "0"},
      // 12 characters or more without ".": read as a 64-bit integer, digits kept.
      {"123456789012", "123456789012"},
      {"-12345678901", "-12345678901"},
      {"1000000000000000000", "1000000000000000000"},
      {"9223372036854775807", "9223372036854775807"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"12345678901.5", "12345678901.5"},
      // An integer of any size gives its digits as they stand.
      {"12345678901234567890", "12345678901234567890"},
      {"-9223372036854775809", "-9223372036854775809"},
      {"123456789012345678901234567890123456789", "123456789012345678901234567890123456789"},
      // An exponent makes no integer: the value in the general format.
      {"12345678901e5", "1.2345678901E15"},
      {"123456789012E-2", "1234567890.12"},
      // Beyond double's range: the number's text as it stood.
      {"1.8e308", "1.8e308"},
      {"-1.8E+308", "-1.8E+308"},
      {"9e308", "9e308"},
      {"0.001e312", "0.001e312"},
      {"1e400", "1e400"},
      {"1.0e99999999999999999999", "1.0e99999999999999999999"},
  };
  for (const Case& c : cases) {
    // The JSON text labels a failure, since many rows share an expected text such as "0" or
    // "1000".
    SCOPED_TRACE(c.jsonText);
    EXPECT_EQ(json::NumberText(c.jsonText), c.numberText);
    // Text reading of a number gives its number text.
    EXPECT_EQ(Json().StringFromJsonValue(Value::MakeNumber(c.jsonText).get()), c.numberText);
  }
}

// The doubles here are computed in C++ rather than parsed. 0.1 + 0.2 is 0.30000000000000004 and
// keeps 15 digits as "0.3". 1/3 truncates to 0.333333333333333, while 2/3 rounds its last digit up
// to ...667.
TEST(JsonFormatDouble, GeneralFormat) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {0.1 + 0.2, "0.3"},
      {1234.5, "1234.5"},
      {-1234.0, "-1234"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1e-5, "1E-5"},
      {0.0001, "0.0001"},
      {1.5e20, "1.5E20"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(json::FormatDouble(c.value), c.text);
    // Writing through a wrapper number value must give the same text as FormatDouble.
    EXPECT_EQ(Json().JsonValueToJson(*Json().DoubleToJsonValue(c.value)), c.text);
  }
}

// What the library writes it reads back: a finite number of the same sign, which writes the same
// text again; exactly the value where the text has 17 digits.
TEST(JsonFormatDouble, ReadsBackAtTheEdgesOfTheRange) {
  using Limits = std::numeric_limits<double>;
  struct Case {
    double value;
    const char* text;
    bool exact = false; // 17 digits: the value itself reads back
  };
  // Rows without exact have a 15-digit text that may read back as a neighbouring double. For
  // example, the largest denormal prints the same text as Limits::min(), so only the text's round
  // trip is checked for them.
  const Case cases[] = {
      {Limits::max(), "1.7976931348623157E308", true},
      {-Limits::max(), "-1.7976931348623157E308", true},
      {std::nextafter(Limits::max(), 0.0), "1.7976931348623155E308", true},
      // Below and above the half-way text, where 15 digits first round past the largest double.
      {1.797693134862315e308, "1.79769313486231E308"},
      {1.7976931348623151e308, "1.7976931348623151E308", true},
      {1e308, "1E308"},
      {Limits::min(), "2.2250738585072E-308"},
      {-Limits::min(), "-2.2250738585072E-308"},
      {std::nextafter(Limits::min(), 0.0), "2.2250738585072E-308"}, // the largest denormal
      {Limits::denorm_min(), "4.94065645841247E-324"},
      {-Limits::denorm_min(), "-4.94065645841247E-324"},
      {3 * Limits::denorm_min(), "1.48219693752374E-323"},
      {Limits::epsilon(), "2.22044604925031E-16"},
      {1 - Limits::epsilon() / 2, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = json::FormatDouble(c.value);
    EXPECT_EQ(text, c.text);
    // Reading back goes through the parser and DoubleFromJsonValue, so their range handling near
    // the limits is tested too.
    const ValuePtr parsed = Parsed(text);
    double back = 0;
    // ASSERT ends the test on a refusal, since back would still be 0 and the checks after it would
    // mean nothing.
    ASSERT_EQ(ConvertErrorMessage([&] { back = Json().DoubleFromJsonValue(parsed.get()); }),
              std::nullopt);
    EXPECT_TRUE(std::isfinite(back));
    EXPECT_EQ(std::signbit(back), std::signbit(c.value));
    // A non-zero result shows that values like denorm_min do not underflow to zero when their text
    // is read.
    EXPECT_NE(back, 0.0);
    // Writing the read-back value again must give the same text, so the text is stable under
    // repeated round trips.
    EXPECT_EQ(json::FormatDouble(back), text);
    // Only a 17-digit text names a single double, so only those rows must return the original
    // value.
    if (c.exact) {
      EXPECT_EQ(back, c.value);
    }
  }
}

// Infinity and NaN have no JSON number form: writing one raises instead of emitting bad JSON.
TEST(JsonFormatDouble, NonFiniteRaises) {
  for (const double value :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(value);
    EXPECT_THROW(json::FormatDouble(value), EConvertError);
    // The refusal comes when the number value is built, before any JSON text is written.
    EXPECT_THROW(Json().DoubleToJsonValue(value), EConvertError);
  }
}

// Each row is read two ways: IntegerFromJsonValue, limited to 32 bits (2147483648 refuses), and
// Int64FromJsonValue, limited to 64 bits. Fractions like 7.5 or 1E-6 and non-numbers read as 0
// without error. Whole values whose text is not integer syntax, like 5.0 or 1e3, refuse.
TEST(JsonWrapperRead, Integers) {
  struct Case {
    const char* json;
    std::optional<std::int64_t> asInteger; // nullopt: raises with the JSON text
    std::optional<std::int64_t> asInt64;
  };
  // Held as int64 so one optional<int64_t> column serves both reads.
  constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
  const Case cases[] = {
      {"7", 7, 7},
      {"-7", -7, -7},
      {"0", 0, 0},
      {"7.5", 0, 0},
      {"-7.5", 0, 0},
      {"1E-6", 0, 0},
      {"1e-7", 0, 0},
      {"5.0", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"-1E-6", std::nullopt, std::nullopt}, // a leading minus does not mark a fraction
      {"2147483647", kInt32Max, kInt32Max},
      {"-2147483648", kInt32Min, kInt32Min},
      {"2147483648", std::nullopt, 2147483648},
      {"9223372036854775807", std::nullopt, std::numeric_limits<std::int64_t>::max()},
      {"12345678901234567890", std::nullopt, std::nullopt},
      {"-9223372036854775809", std::nullopt, std::nullopt},
      // Beyond double's range: tested by the number's own text.
      {"1.8e308", 0, 0},
      {"2e308", std::nullopt, std::nullopt},
      {"12345678901e5", 0, 0}, // rendered 1.2345678901E15
      {R"("7")", 0, 0},
      {"true", 0, 0},
      {"null", 0, 0},
      {"[7]", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const ValuePtr value = Parsed(c.json);
    // result starts at -1, so a read that neither raises nor assigns cannot match an expected 0. A
    // refusal must name the row's raw text, not its rendered form.
    const auto check = [&](auto read, std::optional<std::int64_t> expected) {
      std::int64_t result = -1;
      const auto error = ConvertErrorMessage([&] { result = read(value.get()); });
      if (expected) {
        EXPECT_EQ(error, std::nullopt);
        EXPECT_EQ(result, *expected);
      } else {
        EXPECT_EQ(error, NotInteger(c.json));
      }
    };
    check([](const Value* v) { return Json().IntegerFromJsonValue(v); }, c.asInteger);
    check([](const Value* v) { return Json().Int64FromJsonValue(v); }, c.asInt64);
  }
  // A nil value reads as 0 from both readers without raising.
  EXPECT_EQ(Json().IntegerFromJsonValue(nullptr), 0);
  EXPECT_EQ(Json().Int64FromJsonValue(nullptr), 0);
}

// The string read gives a string's content or a number's number text ("-2.5e-3" gives "-0.0025"),
// and "" for other kinds. The double read takes only numbers, so the string "1.5" gives 0. The
// boolean read is true only for JSON true. Nil gives all three defaults.
TEST(JsonWrapperRead, StringsDoublesAndBooleans) {
  struct Case {
    const char* json; // nullptr: a nil value
    const char* text;
    double number;
    bool boolean;
  };
  const Case cases[] = {
      {R"("1.5")", "1.5", 0, false},
      {"1.5", "1.5", 1.5, false},
      {"-2.5e-3", "-0.0025", -0.0025, false},
      {"1e3", "1000", 1000, false},
      {R"("true")", "true", 0, false},
      {"true", "", 0, true},
      {"false", "", 0, false},
      {"null", "", 0, false},
      {"{}", "", 0, false},
      {"[1]", "", 0, false},
      {R"("Çağrı\n")", "Çağrı\n", 0, false},
      {nullptr, "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json ? c.json : "nil");
    const ValuePtr value = c.json ? Parsed(c.json) : nullptr;
    EXPECT_EQ(Json().StringFromJsonValue(value.get()), c.text);
    EXPECT_EQ(Json().DoubleFromJsonValue(value.get()), c.number);
    EXPECT_EQ(Json().BooleanFromJsonValue(value.get()), c.boolean);
  }
  // Too small for a double reads as zero; too large has no value to read as a double, while
  // as text it reads as it stood.
  EXPECT_EQ(Json().DoubleFromJsonValue(Parsed("1e-400").get()), 0.0);
  for (const std::string text :
       {"9e308", "-9e308", "1e400", "1.0e99999999999999999999", "0.001e312"}) {
    SCOPED_TRACE(text);
    const std::string message = "'" + text + "' is not a valid floating point value";
    const ValuePtr number = Value::MakeNumber(text);
    // The double read refuses with the number's own text in the message. The string read returns
    // that same text unchanged, matching NumberText's beyond-range rows.
    EXPECT_EQ(ConvertErrorMessage([&] { Json().DoubleFromJsonValue(number.get()); }), message);
    EXPECT_EQ(Json().StringFromJsonValue(number.get()), text);
  }
}

// Number text and double reading must use "." even when the process locale says ",".
TEST(JsonWrapperRead, DoublesIgnoreProcessLocale) {
  // The test is skipped when no decimal-comma locale could be set, rather than passing without
  // testing anything.
  const test::ScopedCommaLocale locale;
  if (!locale.Active())
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  // Confirms through the C library that ',' is really in effect, so the checks below run under it.
  EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");
  EXPECT_EQ(Json().DoubleFromJsonValue(Parsed("1.5").get()), 1.5);
  EXPECT_EQ(Json().StringFromJsonValue(Parsed("1.50").get()), "1.5");
  EXPECT_EQ(Json().JsonValueToJson(*Json().DoubleToJsonValue(-2.25)), "-2.25");
}

// Quote, backslash, newline and tab are escaped, while "ğ" is written as it stands. int32 min and
// int64 max keep all their digits.
TEST(JsonWrapperWrite, PrimitiveValues) {
  struct Case {
    ValuePtr value;
    const char* text;
  };
  Case cases[] = {
      {Json().StringToJsonValue("a\"b\\c\nd\te ğ"), R"("a\"b\\c\nd\te ğ")"},
      {Json().IntegerToJsonValue(std::numeric_limits<std::int32_t>::min()), "-2147483648"},
      {Json().Int64ToJsonValue(std::numeric_limits<std::int64_t>::max()), "9223372036854775807"},
      {Json().DoubleToJsonValue(0.5), "0.5"},
      {Json().BooleanToJsonValue(true), "true"},
      {Json().BooleanToJsonValue(false), "false"},
      {Json().CreateNull(), "null"},
      {Json().CreateObject(), "{}"},
      {Json().CreateArray(), "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Json().JsonValueToJson(*c.value), c.text);
  }
}

// Each predicate that holds adds its letter. The row "1" gives "SN": a number also passes
// IsString, but a string does not pass IsNumber. Nil passes none.
TEST(JsonWrapperKinds, KindTests) {
  struct Case {
    const char* json;  // nullptr: a nil value
    const char* kinds; // the tests that hold: Object, Array, String, Number, Boolean, nuLl
  };
  const Case cases[] = {
      {"{}", "O"},   {"[]", "A"},    {R"("s")", "S"}, {"1", "SN"},
      {"true", "B"}, {"false", "B"}, {"null", "L"},   {nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json ? c.json : "nil");
    const ValuePtr value = c.json ? Parsed(c.json) : nullptr;
    const Value* v = value.get();
    std::string kinds;
    if (Json().IsObject(v))
      kinds += 'O';
    if (Json().IsArray(v))
      kinds += 'A';
    if (Json().IsString(v))
      kinds += 'S';
    if (Json().IsNumber(v))
      kinds += 'N';
    if (Json().IsBoolean(v))
      kinds += 'B';
    if (Json().IsNull(v))
      kinds += 'L';
    EXPECT_EQ(kinds, c.kinds);
  }
}

// ObjAddProp appends, so a repeated name gives a second member. A member with an empty name or a
// nil value is left out of the output. ObjContains matches names with case and returns the first
// match.
TEST(JsonWrapperContainers, ObjectMembersAppendAndFirstMatchWins) {
  ValuePtr object = Json().CreateObject();
  Json().ObjAddProp(object.get(), "name", Json().StringToJsonValue("first"));
  Json().ObjAddProp(object.get(), "name", Json().StringToJsonValue("second"));
  Json().ObjAddProp(object.get(), "empty", Json().CreateNull());
  Json().ObjAddProp(object.get(), "", Json().StringToJsonValue("no name"));
  Json().ObjAddProp(object.get(), "nil", nullptr);
  EXPECT_EQ(Json().JsonValueToJson(*object), R"({"name":"first","name":"second","empty":null})");

  // found starts pointing at the object, so the final nullptr check proves that a miss clears the
  // out parameter.
  const Value* found = object.get(); // must be overwritten
  ASSERT_TRUE(Json().ObjContains(object.get(), "name", found));
  EXPECT_EQ(Json().StringFromJsonValue(found), "first");
  ASSERT_TRUE(Json().ObjContains(object.get(), "empty", found));
  EXPECT_TRUE(Json().IsNull(found));
  EXPECT_FALSE(Json().ObjContains(object.get(), "Name", found));
  EXPECT_EQ(found, nullptr);
}

// A nil element is not added, so the explicit null lands at index 1 and the length is 2. An index
// at the length throws std::out_of_range.
TEST(JsonWrapperContainers, ArrayElements) {
  ValuePtr array = Json().CreateArray();
  Json().ArrayAdd(array.get(), Json().IntegerToJsonValue(1));
  Json().ArrayAdd(array.get(), nullptr);
  Json().ArrayAdd(array.get(), Json().CreateNull());
  ASSERT_EQ(Json().ArrayLength(array.get()), 2u);
  EXPECT_EQ(Json().IntegerFromJsonValue(Json().ArrayGet(array.get(), 0)), 1);
  EXPECT_TRUE(Json().IsNull(Json().ArrayGet(array.get(), 1)));
  EXPECT_THROW(Json().ArrayGet(array.get(), 2), std::out_of_range);
  EXPECT_EQ(Json().JsonValueToJson(*array), "[1,null]");
}

// Whitespace around one value is accepted. Incomplete, empty or doubled text gives nullptr rather
// than raising.
TEST(JsonWrapperText, ParsesOneValueOnly) {
  EXPECT_TRUE(Json().IsObject(Json().JsonToJsonValue("  {}  ").get()));
  EXPECT_EQ(Json().JsonToJsonValue("{"), nullptr);
  EXPECT_EQ(Json().JsonToJsonValue(""), nullptr);
  EXPECT_EQ(Json().JsonToJsonValue("{}{}"), nullptr);
  EXPECT_EQ(&DefaultJsonWrapper(), &Json());
}

} // namespace
} // namespace vx
