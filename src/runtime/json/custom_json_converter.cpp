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

// Value level: JSON's own kinds are the wrapper's; the others travel as strings.

#define VX_DEFINE_WRAPPER_VALUE_LEVEL(Name, Type, Param)                                           \
  json::ValuePtr TCustomJsonConverter::Name##ToJsonValue(Param value) const {                      \
    return json_->Name##ToJsonValue(value);                                                        \
  }                                                                                                \
  Type TCustomJsonConverter::Name##FromJsonValue(const json::Value* value) const {                 \
    return json_->Name##FromJsonValue(value);                                                      \
  }
VX_JSON_WRAPPER_PRIMITIVES(VX_DEFINE_WRAPPER_VALUE_LEVEL)

#define VX_DEFINE_TEXT_VALUE_LEVEL(Name, Type, Param, ToText, FromText)                            \
  json::ValuePtr TCustomJsonConverter::Name##ToJsonValue(Param value) const {                      \
    return StringToJsonValue(ToText(value));                                                       \
  }                                                                                                \
  Type TCustomJsonConverter::Name##FromJsonValue(const json::Value* value) const {                 \
    return FromText(StringFromJsonValue(value));                                                   \
  }
VX_JSON_TEXT_PRIMITIVES(VX_DEFINE_TEXT_VALUE_LEVEL)

// Text level: the value-level operation over a value that lives only for the call, so it is
// freed whether or not the conversion raised. Text that is not JSON reads as nullptr, which
// gives the type's default.

#define VX_DEFINE_TEXT_LEVEL(Name, Type, Param, ...)                                               \
  std::string TCustomJsonConverter::Name##ToJson(Param value) const {                              \
    return JsonValueToJson(*Name##ToJsonValue(value));                                             \
  }                                                                                                \
  Type TCustomJsonConverter::Name##FromJson(std::string_view source) const {                       \
    return Name##FromJsonValue(JsonToJsonValue(source).get());                                     \
  }
VX_JSON_PRIMITIVES(VX_DEFINE_TEXT_LEVEL)

} // namespace vx
