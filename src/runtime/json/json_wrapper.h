#pragma once
// TJsonWrapper: the one stateless layer through which every JSON form of the records touches
// the value tree. One shared instance (DefaultJsonWrapper) serves every converter.
#include "runtime/json/value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// The primitive kinds that are JSON's own (strings, numbers, Booleans), one row each: the name
// in their operations' names (StringToJsonValue, StringFromJsonValue), the value's type and the
// type it is passed as. FromJsonValue gives the type's default for nullptr and for a value of
// another kind, except that:
// - String reads a number as its json::NumberText, and never fails;
// - Integer and Int64 give 0 for a non-integer number, and throw EConvertError "'%s' is not a
//   valid integer value" for an integer beyond their range;
// - Double throws EConvertError for a number beyond double's range.
#define VX_JSON_WRAPPER_PRIMITIVES(PRIMITIVE)                                                      \
  PRIMITIVE(String, std::string, std::string_view)                                                 \
  PRIMITIVE(Integer, std::int32_t, std::int32_t)                                                   \
  PRIMITIVE(Int64, std::int64_t, std::int64_t)                                                     \
  PRIMITIVE(Double, double, double)                                                                \
  PRIMITIVE(Boolean, bool, bool)

class TJsonWrapper {
public:
  virtual ~TJsonWrapper() = default;

  // XToJsonValue and XFromJsonValue for each kind X of VX_JSON_WRAPPER_PRIMITIVES.
#define VX_DECLARE_WRAPPER_PRIMITIVE(Name, Type, Param)                                            \
  virtual json::ValuePtr Name##ToJsonValue(Param value) const;                                     \
  virtual Type Name##FromJsonValue(const json::Value* value) const;
  VX_JSON_WRAPPER_PRIMITIVES(VX_DECLARE_WRAPPER_PRIMITIVE)
#undef VX_DECLARE_WRAPPER_PRIMITIVE
  virtual void ObjAddProp(json::Value* jObj, std::string_view name, json::ValuePtr value) const;
  // The first member of that exact name (a JSON null counts as present), or nullptr.
  virtual bool ObjContains(const json::Value* jObj, std::string_view name,
                           const json::Value*& value) const;
  virtual void ArrayAdd(json::Value* jArr, json::ValuePtr value) const;
  virtual const json::Value* ArrayGet(const json::Value* jArr, std::size_t index) const;
  virtual std::size_t ArrayLength(const json::Value* jArr) const;
  virtual json::ValuePtr CreateObject() const;
  virtual json::ValuePtr CreateArray() const;
  virtual json::ValuePtr CreateNull() const;
  virtual bool IsObject(const json::Value* value) const;
  virtual bool IsArray(const json::Value* value) const;
  virtual bool IsString(const json::Value* value) const; // strings and numbers
  virtual bool IsNumber(const json::Value* value) const;
  virtual bool IsBoolean(const json::Value* value) const;
  virtual bool IsNull(const json::Value* value) const;
  virtual std::string JsonValueToJson(const json::Value& value) const;
  virtual json::ValuePtr JsonToJsonValue(std::string_view value) const; // nullptr when not JSON
  // The same over text it takes over, parsed without a copy.
  virtual json::ValuePtr OwnedJsonToJsonValue(std::string&& value) const;

private:
  // Whether a number text stands for a non-integer: it holds "." or a "-" after its second
  // character (an exponent sign, as in 1E-6).
  static bool IsFloat(std::string_view numberText);
};

// The process-wide stateless wrapper.
const TJsonWrapper& DefaultJsonWrapper();

namespace json {
// The text a number gives where text is expected; never fails. An integer of 12 or more
// characters (no ".", no exponent) gives its digits as they stand, whatever its size; any
// other number the general double format of its value, or its own text when it is too large
// for a double.
std::string NumberText(std::string_view jsonNumberText);
// The general double format used by NumberText and DoubleToJsonValue, with "." (15 significant
// digits, no trailing zeros, exponent "E" outside [1e-4, 1e15)); 17 digits where the 15-digit
// text would read back as no finite number (the largest doubles).
std::string FormatDouble(double value);
// The decimal text of an integer, as IntegerToJsonValue and Int64ToJsonValue write it.
std::string IntegerText(std::int64_t value);
} // namespace json

} // namespace vx
