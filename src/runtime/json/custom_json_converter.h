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

class TCustomJsonConverter {
public:
  TCustomJsonConverter(); // over DefaultJsonWrapper()
  explicit TCustomJsonConverter(const TJsonWrapper& AJson);
  virtual ~TCustomJsonConverter() = default;

  const TJsonWrapper& Json() const { return *FJson; }

  // Value level.
  virtual json::ValuePtr StringToJsonValue(std::string_view Value) const;
  virtual std::string StringFromJsonValue(const json::Value* Value) const;
  virtual json::ValuePtr IntegerToJsonValue(std::int32_t Value) const;
  virtual std::int32_t IntegerFromJsonValue(const json::Value* Value) const;
  virtual json::ValuePtr Int64ToJsonValue(std::int64_t Value) const;
  virtual std::int64_t Int64FromJsonValue(const json::Value* Value) const;
  virtual json::ValuePtr DoubleToJsonValue(double Value) const;
  virtual double DoubleFromJsonValue(const json::Value* Value) const;
  virtual json::ValuePtr BooleanToJsonValue(bool Value) const;
  virtual bool BooleanFromJsonValue(const json::Value* Value) const;
  virtual json::ValuePtr TDateTimeToJsonValue(TDateTime Value) const;
  virtual TDateTime TDateTimeFromJsonValue(const json::Value* Value) const;
  virtual json::ValuePtr TDateToJsonValue(TDateTime Value) const;
  virtual TDateTime TDateFromJsonValue(const json::Value* Value) const;
  virtual json::ValuePtr TBytesToJsonValue(const TBytes& Value) const;
  virtual TBytes TBytesFromJsonValue(const json::Value* Value) const;

  // Text level.
  virtual std::string StringToJson(std::string_view Value) const;
  virtual std::string StringFromJson(std::string_view Source) const;
  virtual std::string IntegerToJson(std::int32_t Value) const;
  virtual std::int32_t IntegerFromJson(std::string_view Source) const;
  virtual std::string Int64ToJson(std::int64_t Value) const;
  virtual std::int64_t Int64FromJson(std::string_view Source) const;
  virtual std::string DoubleToJson(double Value) const;
  virtual double DoubleFromJson(std::string_view Source) const;
  virtual std::string BooleanToJson(bool Value) const;
  virtual bool BooleanFromJson(std::string_view Source) const;
  virtual std::string TDateTimeToJson(TDateTime Value) const;
  virtual TDateTime TDateTimeFromJson(std::string_view Source) const;
  virtual std::string TDateToJson(TDateTime Value) const;
  virtual TDateTime TDateFromJson(std::string_view Source) const;
  virtual std::string TBytesToJson(const TBytes& Value) const;
  virtual TBytes TBytesFromJson(std::string_view Source) const;

protected:
  json::ValuePtr JsonToJsonValue(std::string_view Source) const;
  std::string JsonValueToJson(const json::Value& Value) const;

private:
  const TJsonWrapper* FJson;
};

} // namespace vx
