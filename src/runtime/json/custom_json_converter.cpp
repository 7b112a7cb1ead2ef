#include "runtime/json/custom_json_converter.h"

namespace vx {

TCustomJsonConverter::TCustomJsonConverter() : TCustomJsonConverter(DefaultJsonWrapper()) {}

TCustomJsonConverter::TCustomJsonConverter(const TJsonWrapper& jsonWrapper) : json_(&jsonWrapper) {}

json::ValuePtr TCustomJsonConverter::JsonToJsonValue(std::string_view source) const {
  return json_->JsonToJsonValue(source);
}

std::string TCustomJsonConverter::JsonValueToJson(const json::Value& value) const {
  return json_->JsonValueToJson(value);
}

// Value level: the plain kinds are the wrapper's; date-times, dates and bytes travel as strings.

json::ValuePtr TCustomJsonConverter::StringToJsonValue(std::string_view value) const {
  return json_->StringToJsonValue(value);
}

std::string TCustomJsonConverter::StringFromJsonValue(const json::Value* value) const {
  return json_->StringFromJsonValue(value);
}

json::ValuePtr TCustomJsonConverter::IntegerToJsonValue(std::int32_t value) const {
  return json_->IntegerToJsonValue(value);
}

std::int32_t TCustomJsonConverter::IntegerFromJsonValue(const json::Value* value) const {
  return json_->IntegerFromJsonValue(value);
}

json::ValuePtr TCustomJsonConverter::Int64ToJsonValue(std::int64_t value) const {
  return json_->Int64ToJsonValue(value);
}

std::int64_t TCustomJsonConverter::Int64FromJsonValue(const json::Value* value) const {
  return json_->Int64FromJsonValue(value);
}

json::ValuePtr TCustomJsonConverter::DoubleToJsonValue(double value) const {
  return json_->DoubleToJsonValue(value);
}

double TCustomJsonConverter::DoubleFromJsonValue(const json::Value* value) const {
  return json_->DoubleFromJsonValue(value);
}

json::ValuePtr TCustomJsonConverter::BooleanToJsonValue(bool value) const {
  return json_->BooleanToJsonValue(value);
}

bool TCustomJsonConverter::BooleanFromJsonValue(const json::Value* value) const {
  return json_->BooleanFromJsonValue(value);
}

json::ValuePtr TCustomJsonConverter::TDateTimeToJsonValue(TDateTime value) const {
  return StringToJsonValue(text::DateTimeToISOUtc(value));
}

TDateTime TCustomJsonConverter::TDateTimeFromJsonValue(const json::Value* value) const {
  return text::ISOToDateTime(StringFromJsonValue(value));
}

json::ValuePtr TCustomJsonConverter::TDateToJsonValue(TDateTime value) const {
  return StringToJsonValue(text::DateToISO(value));
}

TDateTime TCustomJsonConverter::TDateFromJsonValue(const json::Value* value) const {
  return text::ISOToDate(StringFromJsonValue(value));
}

json::ValuePtr TCustomJsonConverter::TBytesToJsonValue(const TBytes& value) const {
  return StringToJsonValue(text::BytesToBase64(value));
}

TBytes TCustomJsonConverter::TBytesFromJsonValue(const json::Value* value) const {
  return text::Base64ToBytes(StringFromJsonValue(value));
}

// Text level: the value-level operation over a value that lives only for the call, so it is
// freed whether or not the conversion raised. Text that is not JSON reads as nullptr, which
// gives the type's default.

std::string TCustomJsonConverter::StringToJson(std::string_view value) const {
  return JsonValueToJson(*StringToJsonValue(value));
}

std::string TCustomJsonConverter::StringFromJson(std::string_view source) const {
  return StringFromJsonValue(JsonToJsonValue(source).get());
}

std::string TCustomJsonConverter::IntegerToJson(std::int32_t value) const {
  return JsonValueToJson(*IntegerToJsonValue(value));
}

std::int32_t TCustomJsonConverter::IntegerFromJson(std::string_view source) const {
  return IntegerFromJsonValue(JsonToJsonValue(source).get());
}

std::string TCustomJsonConverter::Int64ToJson(std::int64_t value) const {
  return JsonValueToJson(*Int64ToJsonValue(value));
}

std::int64_t TCustomJsonConverter::Int64FromJson(std::string_view source) const {
  return Int64FromJsonValue(JsonToJsonValue(source).get());
}

std::string TCustomJsonConverter::DoubleToJson(double value) const {
  return JsonValueToJson(*DoubleToJsonValue(value));
}

double TCustomJsonConverter::DoubleFromJson(std::string_view source) const {
  return DoubleFromJsonValue(JsonToJsonValue(source).get());
}

std::string TCustomJsonConverter::BooleanToJson(bool value) const {
  return JsonValueToJson(*BooleanToJsonValue(value));
}

bool TCustomJsonConverter::BooleanFromJson(std::string_view source) const {
  return BooleanFromJsonValue(JsonToJsonValue(source).get());
}

std::string TCustomJsonConverter::TDateTimeToJson(TDateTime value) const {
  return JsonValueToJson(*TDateTimeToJsonValue(value));
}

TDateTime TCustomJsonConverter::TDateTimeFromJson(std::string_view source) const {
  return TDateTimeFromJsonValue(JsonToJsonValue(source).get());
}

std::string TCustomJsonConverter::TDateToJson(TDateTime value) const {
  return JsonValueToJson(*TDateToJsonValue(value));
}

TDateTime TCustomJsonConverter::TDateFromJson(std::string_view source) const {
  return TDateFromJsonValue(JsonToJsonValue(source).get());
}

std::string TCustomJsonConverter::TBytesToJson(const TBytes& value) const {
  return JsonValueToJson(*TBytesToJsonValue(value));
}

TBytes TCustomJsonConverter::TBytesFromJson(std::string_view source) const {
  return TBytesFromJsonValue(JsonToJsonValue(source).get());
}

} // namespace vx
