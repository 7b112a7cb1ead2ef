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
  explicit TCustomJsonConverter(const TJsonWrapper& jsonWrapper);
  virtual ~TCustomJsonConverter() = default;

  const TJsonWrapper& Json() const { return *json_; }

  // Value level.
  virtual json::ValuePtr StringToJsonValue(std::string_view value) const;
  virtual std::string StringFromJsonValue(const json::Value* value) const;
  virtual json::ValuePtr IntegerToJsonValue(std::int32_t value) const;
  virtual std::int32_t IntegerFromJsonValue(const json::Value* value) const;
  virtual json::ValuePtr Int64ToJsonValue(std::int64_t value) const;
  virtual std::int64_t Int64FromJsonValue(const json::Value* value) const;
  virtual json::ValuePtr DoubleToJsonValue(double value) const;
  virtual double DoubleFromJsonValue(const json::Value* value) const;
  virtual json::ValuePtr BooleanToJsonValue(bool value) const;
  virtual bool BooleanFromJsonValue(const json::Value* value) const;
  virtual json::ValuePtr TDateTimeToJsonValue(TDateTime value) const;
  virtual TDateTime TDateTimeFromJsonValue(const json::Value* value) const;
  virtual json::ValuePtr TDateToJsonValue(TDateTime value) const;
  virtual TDateTime TDateFromJsonValue(const json::Value* value) const;
  virtual json::ValuePtr TBytesToJsonValue(const TBytes& value) const;
  virtual TBytes TBytesFromJsonValue(const json::Value* value) const;

  // Text level.
  virtual std::string StringToJson(std::string_view value) const;
  virtual std::string StringFromJson(std::string_view source) const;
  virtual std::string IntegerToJson(std::int32_t value) const;
  virtual std::int32_t IntegerFromJson(std::string_view source) const;
  virtual std::string Int64ToJson(std::int64_t value) const;
  virtual std::int64_t Int64FromJson(std::string_view source) const;
  virtual std::string DoubleToJson(double value) const;
  virtual double DoubleFromJson(std::string_view source) const;
  virtual std::string BooleanToJson(bool value) const;
  virtual bool BooleanFromJson(std::string_view source) const;
  virtual std::string TDateTimeToJson(TDateTime value) const;
  virtual TDateTime TDateTimeFromJson(std::string_view source) const;
  virtual std::string TDateToJson(TDateTime value) const;
  virtual TDateTime TDateFromJson(std::string_view source) const;
  virtual std::string TBytesToJson(const TBytes& value) const;
  virtual TBytes TBytesFromJson(std::string_view source) const;

protected:
  json::ValuePtr JsonToJsonValue(std::string_view source) const;
  std::string JsonValueToJson(const json::Value& value) const;

private:
  const TJsonWrapper* json_;
};

} // namespace vx
