#include "runtime/json/json_wrapper.h"

#include "runtime/errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace vx {
namespace json {
namespace {

[[noreturn]] void ThrowNotInteger(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

// The whole text as a decimal integer of that type.
template <class Int> Int ReadInteger(std::string_view text) {
  Int value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end)
    ThrowNotInteger(text);
  return value;
}

// A value as an integer of that type: 0 for nullptr, for a value that is not a number and for a
// number whose text isFloat holds for (the wrapper's test).
template <class Int>
Int IntegerOf(const json::Value* value, bool (*isFloat)(std::string_view numberText)) {
  if (value == nullptr || !value->IsNumber() || isFloat(NumberText(value->Text())))
    return 0;
  return ReadInteger<Int>(value->Text());
}

// Whether a number text beyond double's range is too large (rather than too small): its first
// significant digit stands at a positive power of ten. Exponents are compared only within a
// bound far beyond double's range, so the sum below can never overflow.
bool IsHuge(std::string_view text) {
  constexpr long long kDecisiveExponent = 1'000'000;
  const std::size_t exponentAt = std::min(text.find_first_of("eE"), text.size());
  const std::string_view mantissa = text.substr(0, exponentAt);
  const auto point = static_cast<long long>(std::min(mantissa.find('.'), mantissa.size()));
  const auto first = static_cast<long long>(mantissa.find_first_of("123456789"));
  const long long power = first < point ? point - first - 1 : point - first;
  std::string_view exponentText = text.substr(std::min(exponentAt + 1, text.size()));
  if (exponentText.starts_with('+'))
    exponentText.remove_prefix(1);
  long long exponent = 0;
  const char* end = exponentText.data() + exponentText.size();
  if (!exponentText.empty() &&
      (std::from_chars(exponentText.data(), end, exponent).ec != std::errc() ||
       exponent > kDecisiveExponent || exponent < -kDecisiveExponent)) {
    return !exponentText.starts_with('-'); // an exponent that large decides alone
  }
  return power + exponent > 0;
}

// A JSON number text as a double, "." being the separator whatever the process locale; nullopt
// for one too large for a double, since infinity has no JSON form. A number too small for a
// double reads as zero.
std::optional<double> DoubleOf(std::string_view text) {
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone then; the text tells which limit it passed.
    if (IsHuge(text))
      return std::nullopt;
    return text.starts_with('-') ? -0.0 : 0.0;
  }
  return value;
}

double ReadDouble(std::string_view text) {
  if (const std::optional<double> value = DoubleOf(text))
    return *value;
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

} // namespace

std::string IntegerText(std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string NumberText(std::string_view jsonNumberText) {
  const bool integer = jsonNumberText.find_first_of(".eE") == std::string_view::npos;
  if (integer && jsonNumberText.size() >= 12)
    return std::string(jsonNumberText); // the digits of an integer of any size
  if (const std::optional<double> value = DoubleOf(jsonNumberText))
    return FormatDouble(*value);
  return std::string(jsonNumberText);
}

std::string FormatDouble(double value) {
  if (!std::isfinite(value))
    throw EConvertError("A non-finite floating point value has no JSON number form");
  if (value == 0)
    return "0";

  constexpr int kPrecision = 15;
  // Whole numbers below 1e15 keep every digit at 15 significant digits: their integer text.
  if (std::fabs(value) < 1e15 && std::trunc(value) == value)
    return IntegerText(static_cast<std::int64_t>(value));

  // Rounded to `precision` significant digits: "d.dddddddddddddde±xx".
  char scientific[32];
  const auto printScientific = [&](int precision) {
    return std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                         std::chars_format::scientific, precision - 1)
        .ptr;
  };
  char* printed = printScientific(kPrecision);
  // The largest doubles round up at 15 digits past the largest double (1.79769313486232E308),
  // a text that would read back as no number at all; their 17 digits read back exactly.
  if (double back = 0;
      std::fabs(value) >= 1e308 && std::from_chars(scientific, printed, back).ec != std::errc()) {
    printed = printScientific(std::numeric_limits<double>::max_digits10);
  }
  char* const e = std::find(scientific, printed, 'e');
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), printed, exponent);

  char digits[std::numeric_limits<double>::max_digits10];
  digits[0] = scientific[0];
  char* const lastDigit = std::copy(scientific + 2, e, digits + 1);
  int count = static_cast<int>(lastDigit - digits);
  while (count > 1 && digits[count - 1] == '0')
    --count;

  char text[40];
  char* out = text;
  if (value < 0)
    *out++ = '-';
  if (exponent < -4 || exponent >= kPrecision) {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      out = std::copy(digits + 1, digits + count, out);
    }
    *out++ = 'E';
    out = std::to_chars(out, text + sizeof text, exponent).ptr;
  } else if (exponent < 0) {
    out = std::fill_n(std::copy_n("0.", 2, out), -exponent - 1, '0');
    out = std::copy(digits, digits + count, out);
  } else {
    const int integerDigits = exponent + 1;
    if (count <= integerDigits) {
      out = std::fill_n(std::copy(digits, digits + count, out), integerDigits - count, '0');
    } else {
      out = std::copy(digits, digits + integerDigits, out);
      *out++ = '.';
      out = std::copy(digits + integerDigits, digits + count, out);
    }
  }
  return std::string(text, out);
}

} // namespace json

bool TJsonWrapper::IsFloat(std::string_view numberText) {
  const std::size_t minus = numberText.find('-');
  return numberText.find('.') != std::string_view::npos ||
         (minus != std::string_view::npos && minus >= 2);
}

json::ValuePtr TJsonWrapper::StringToJsonValue(std::string_view value) const {
  return json::Value::MakeString(value);
}

std::string TJsonWrapper::StringFromJsonValue(const json::Value* value) const {
  if (value == nullptr)
    return {};
  if (value->IsNumber())
    return json::NumberText(value->Text());
  return std::string(value->Text()); // empty for every kind but string
}

json::ValuePtr TJsonWrapper::IntegerToJsonValue(std::int32_t value) const {
  return json::Value::MakeNumber(json::IntegerText(value));
}

std::int32_t TJsonWrapper::IntegerFromJsonValue(const json::Value* value) const {
  return json::IntegerOf<std::int32_t>(value, &IsFloat);
}

json::ValuePtr TJsonWrapper::Int64ToJsonValue(std::int64_t value) const {
  return json::Value::MakeNumber(json::IntegerText(value));
}

std::int64_t TJsonWrapper::Int64FromJsonValue(const json::Value* value) const {
  return json::IntegerOf<std::int64_t>(value, &IsFloat);
}

json::ValuePtr TJsonWrapper::DoubleToJsonValue(double value) const {
  return json::Value::MakeNumber(json::FormatDouble(value));
}

double TJsonWrapper::DoubleFromJsonValue(const json::Value* value) const {
  return value != nullptr && value->IsNumber() ? json::ReadDouble(value->Text()) : 0.0;
}

json::ValuePtr TJsonWrapper::BooleanToJsonValue(bool value) const {
  return json::Value::MakeBool(value);
}

bool TJsonWrapper::BooleanFromJsonValue(const json::Value* value) const {
  return value != nullptr && value->IsTrue();
}

void TJsonWrapper::ObjAddProp(json::Value* jObj, std::string_view name,
                              json::ValuePtr value) const {
  if (name.empty() || !value)
    return;
  jObj->Add(name, std::move(value));
}

bool TJsonWrapper::ObjContains(const json::Value* jObj, std::string_view name,
                               const json::Value*& value) const {
  value = jObj->Find(name);
  return value != nullptr;
}

void TJsonWrapper::ArrayAdd(json::Value* jArr, json::ValuePtr value) const {
  jArr->Append(std::move(value));
}

const json::Value* TJsonWrapper::ArrayGet(const json::Value* jArr, std::size_t index) const {
  const json::Value* item = jArr->At(index);
  if (item == nullptr)
    throw std::out_of_range("JSON array index out of range");
  return item;
}

std::size_t TJsonWrapper::ArrayLength(const json::Value* jArr) const {
  return jArr->Size();
}

json::ValuePtr TJsonWrapper::CreateObject() const {
  return json::Value::MakeObject();
}

json::ValuePtr TJsonWrapper::CreateArray() const {
  return json::Value::MakeArray();
}

json::ValuePtr TJsonWrapper::CreateNull() const {
  return json::Value::MakeNull();
}

bool TJsonWrapper::IsObject(const json::Value* value) const {
  return value != nullptr && value->IsObject();
}

bool TJsonWrapper::IsArray(const json::Value* value) const {
  return value != nullptr && value->IsArray();
}

bool TJsonWrapper::IsString(const json::Value* value) const {
  return value != nullptr && (value->IsString() || value->IsNumber());
}

bool TJsonWrapper::IsNumber(const json::Value* value) const {
  return value != nullptr && value->IsNumber();
}

bool TJsonWrapper::IsBoolean(const json::Value* value) const {
  return value != nullptr && value->IsBool();
}

bool TJsonWrapper::IsNull(const json::Value* value) const {
  return value != nullptr && value->IsNull();
}

std::string TJsonWrapper::JsonValueToJson(const json::Value& value) const {
  return json::Write(value);
}

json::ValuePtr TJsonWrapper::JsonToJsonValue(std::string_view value) const {
  return json::Parse(value);
}

json::ValuePtr TJsonWrapper::OwnedJsonToJsonValue(std::string&& value) const {
  return json::ParseOwned(std::move(value));
}

const TJsonWrapper& DefaultJsonWrapper() {
  static const TJsonWrapper instance{};
  return instance;
}

} // namespace vx
