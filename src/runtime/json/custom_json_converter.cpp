#include "runtime/json/custom_json_converter.h"

namespace vx {

TCustomJsonConverter::TCustomJsonConverter() : TCustomJsonConverter(DefaultJsonWrapper()) {}

TCustomJsonConverter::TCustomJsonConverter(const TJsonWrapper& AJson) : FJson(&AJson) {}

json::ValuePtr TCustomJsonConverter::JsonToJsonValue(std::string_view Source) const {
  return FJson->JsonToJsonValue(Source);
}

std::string TCustomJsonConverter::JsonValueToJson(const json::Value& Value) const {
  return FJson->JsonValueToJson(Value);
}

// Value level: the plain kinds are the wrapper's; date-times, dates and bytes travel as strings.

json::ValuePtr TCustomJsonConverter::StringToJsonValue(std::string_view Value) const {
  return FJson->StringToJsonValue(Value);
}

std::string TCustomJsonConverter::StringFromJsonValue(const json::Value* Value) const {
  return FJson->StringFromJsonValue(Value);
}

json::ValuePtr TCustomJsonConverter::IntegerToJsonValue(std::int32_t Value) const {
  return FJson->IntegerToJsonValue(Value);
}

std::int32_t TCustomJsonConverter::IntegerFromJsonValue(const json::Value* Value) const {
  return FJson->IntegerFromJsonValue(Value);
}

json::ValuePtr TCustomJsonConverter::Int64ToJsonValue(std::int64_t Value) const {
  return FJson->Int64ToJsonValue(Value);
}

std::int64_t TCustomJsonConverter::Int64FromJsonValue(const json::Value* Value) const {
  return FJson->Int64FromJsonValue(Value);
}

json::ValuePtr TCustomJsonConverter::DoubleToJsonValue(double Value) const {
  return FJson->DoubleToJsonValue(Value);
}

double TCustomJsonConverter::DoubleFromJsonValue(const json::Value* Value) const {
  return FJson->DoubleFromJsonValue(Value);
}

json::ValuePtr TCustomJsonConverter::BooleanToJsonValue(bool Value) const {
  return FJson->BooleanToJsonValue(Value);
}

bool TCustomJsonConverter::BooleanFromJsonValue(const json::Value* Value) const {
  return FJson->BooleanFromJsonValue(Value);
}

json::ValuePtr TCustomJsonConverter::TDateTimeToJsonValue(TDateTime Value) const {
  return StringToJsonValue(text::DateTimeToISOUtc(Value));
}

TDateTime TCustomJsonConverter::TDateTimeFromJsonValue(const json::Value* Value) const {
  return text::ISOToDateTime(StringFromJsonValue(Value));
}

json::ValuePtr TCustomJsonConverter::TDateToJsonValue(TDateTime Value) const {
  return StringToJsonValue(text::DateToISO(Value));
}

TDateTime TCustomJsonConverter::TDateFromJsonValue(const json::Value* Value) const {
  return text::ISOToDate(StringFromJsonValue(Value));
}

json::ValuePtr TCustomJsonConverter::TBytesToJsonValue(const TBytes& Value) const {
  return StringToJsonValue(text::BytesToBase64(Value));
}

TBytes TCustomJsonConverter::TBytesFromJsonValue(const json::Value* Value) const {
  return text::Base64ToBytes(StringFromJsonValue(Value));
}

// Text level: the value-level operation over a value that lives only for the call, so it is
// freed whether or not the conversion raised. Text that is not JSON reads as nullptr, which
// gives the type's default.

std::string TCustomJsonConverter::StringToJson(std::string_view Value) const {
  return JsonValueToJson(*StringToJsonValue(Value));
}

std::string TCustomJsonConverter::StringFromJson(std::string_view Source) const {
  return StringFromJsonValue(JsonToJsonValue(Source).get());
}

std::string TCustomJsonConverter::IntegerToJson(std::int32_t Value) const {
  return JsonValueToJson(*IntegerToJsonValue(Value));
}

std::int32_t TCustomJsonConverter::IntegerFromJson(std::string_view Source) const {
  return IntegerFromJsonValue(JsonToJsonValue(Source).get());
}

std::string TCustomJsonConverter::Int64ToJson(std::int64_t Value) const {
  return JsonValueToJson(*Int64ToJsonValue(Value));
}

std::int64_t TCustomJsonConverter::Int64FromJson(std::string_view Source) const {
  return Int64FromJsonValue(JsonToJsonValue(Source).get());
}

std::string TCustomJsonConverter::DoubleToJson(double Value) const {
  return JsonValueToJson(*DoubleToJsonValue(Value));
}

double TCustomJsonConverter::DoubleFromJson(std::string_view Source) const {
  return DoubleFromJsonValue(JsonToJsonValue(Source).get());
}

std::string TCustomJsonConverter::BooleanToJson(bool Value) const {
  return JsonValueToJson(*BooleanToJsonValue(Value));
}

bool TCustomJsonConverter::BooleanFromJson(std::string_view Source) const {
  return BooleanFromJsonValue(JsonToJsonValue(Source).get());
}

std::string TCustomJsonConverter::TDateTimeToJson(TDateTime Value) const {
  return JsonValueToJson(*TDateTimeToJsonValue(Value));
}

TDateTime TCustomJsonConverter::TDateTimeFromJson(std::string_view Source) const {
  return TDateTimeFromJsonValue(JsonToJsonValue(Source).get());
}

std::string TCustomJsonConverter::TDateToJson(TDateTime Value) const {
  return JsonValueToJson(*TDateToJsonValue(Value));
}

TDateTime TCustomJsonConverter::TDateFromJson(std::string_view Source) const {
  return TDateFromJsonValue(JsonToJsonValue(Source).get());
}

std::string TCustomJsonConverter::TBytesToJson(const TBytes& Value) const {
  return JsonValueToJson(*TBytesToJsonValue(Value));
}

TBytes TCustomJsonConverter::TBytesFromJson(std::string_view Source) const {
  return TBytesFromJsonValue(JsonToJsonValue(Source).get());
}

} // namespace vx
