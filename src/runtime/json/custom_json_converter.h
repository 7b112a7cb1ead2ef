#pragma once
// TCustomJsonConverter: the primitive conversions (text, Integer, Int64, Double, Boolean,
// date-time, date, bytes) that every record's JSON form uses. TJsonConverter (generated from the
// schema) derives from it and adds four methods per record and list type.
#include "runtime/json/json_wrapper.h"
#include "runtime/text/datetime.h"
#include "runtime/text/encoding.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// The primitive kinds that travel as JSON strings, one row each as in VX_JSON_WRAPPER_PRIMITIVES,
// with the functions that make their text and read it back.
#define VX_JSON_TEXT_PRIMITIVES(PRIMITIVE)                                                         \
  PRIMITIVE(TDateTime, DateTime, DateTime, text::DateTimeToISOUtc, text::ISOToDateTime)            \
  PRIMITIVE(TDate, DateTime, DateTime, text::DateToISO, text::ISOToDate)                           \
  PRIMITIVE(TBytes, Bytes, const Bytes&, text::BytesToBase64, text::Base64ToBytes)

// Every primitive kind of the records' JSON forms: JSON's own, then those carried as strings.
#define VX_JSON_PRIMITIVES(PRIMITIVE)                                                              \
  VX_JSON_WRAPPER_PRIMITIVES(PRIMITIVE)                                                            \
  VX_JSON_TEXT_PRIMITIVES(PRIMITIVE)

class TCustomJsonConverter {
public:
  TCustomJsonConverter(); // over DefaultJsonWrapper()
  explicit TCustomJsonConverter(const TJsonWrapper& jsonWrapper);
  virtual ~TCustomJsonConverter() = default;

  const TJsonWrapper& Json() const { return *json_; }

  // The virtual operations of each primitive kind X of VX_JSON_PRIMITIVES: first, on JSON values,
  // XToJsonValue and XFromJsonValue; then, on JSON text, XToJson and XFromJson.
#define VX_DECLARE_VALUE_LEVEL(Name, Type, Param, ...)                                             \
  virtual json::ValuePtr Name##ToJsonValue(Param value) const;                                     \
  virtual Type Name##FromJsonValue(const json::Value* value) const;
#define VX_DECLARE_TEXT_LEVEL(Name, Type, Param, ...)                                              \
  virtual std::string Name##ToJson(Param value) const;                                             \
  virtual Type Name##FromJson(std::string_view source) const;
  VX_JSON_PRIMITIVES(VX_DECLARE_VALUE_LEVEL)
  VX_JSON_PRIMITIVES(VX_DECLARE_TEXT_LEVEL)
#undef VX_DECLARE_VALUE_LEVEL
#undef VX_DECLARE_TEXT_LEVEL

protected:
  json::ValuePtr JsonToJsonValue(std::string_view source) const;
  std::string JsonValueToJson(const json::Value& value) const;

private:
  const TJsonWrapper* json_;
};

} // namespace vx
