// JSON text to value tree and back: whatever parses is written as text that parses again and
// writes to the same text, and copying the tree changes nothing. Number texts also go through
// the primitive conversions, which may refuse them only with EConvertError.
#include "fuzz_check.h"
#include "runtime/errors.h"
#include "runtime/json/json_wrapper.h"
#include "runtime/json/value.h"

#include <string>

using namespace vx;

namespace {

void ConvertNumbers(const json::Value& value) {
  const TJsonWrapper& json = DefaultJsonWrapper();
  if (json.IsNumber(&value)) {
    try {
      // A long integer text is read as Int64 and may be refused.
      json::NumberText(value.Text());
      json.StringFromJsonValue(&value);
    } catch (const EConvertError&) {
    }
    try {
      json.IntegerFromJsonValue(&value);
    } catch (const EConvertError&) {
    }
    try {
      json.Int64FromJsonValue(&value);
    } catch (const EConvertError&) {
    }
    try {
      const double number = json.DoubleFromJsonValue(&value);
      const std::string text = json.JsonValueToJson(*json.DoubleToJsonValue(number));
      fuzz::Check(json::Parse(text) != nullptr, "a double writes as JSON", text);
    } catch (const EConvertError&) {
    }
    return;
  }
  if (json.IsArray(&value)) {
    for (std::size_t i = 0; i < json.ArrayLength(&value); ++i)
      ConvertNumbers(*json.ArrayGet(&value, i));
  } else if (json.IsObject(&value)) {
    for (std::size_t i = 0; i < value.MemberCount(); ++i)
      ConvertNumbers(*value.MemberValue(i));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const json::ValuePtr value = json::Parse(fuzz::AsText(data, size));
  if (!value)
    return 0;
  const std::string written = json::Write(*value);
  const json::ValuePtr again = json::Parse(written);
  fuzz::Check(again != nullptr, "written text parses", written);
  fuzz::Check(json::Write(*again) == written, "written text writes to the same text", written);
  fuzz::Check(json::Write(*value->Clone()) == written, "a copy writes the same text", written);
  // The wrapper's reading (its own parse) agrees with the tree's.
  const json::ValuePtr wrapped = DefaultJsonWrapper().JsonToJsonValue(fuzz::AsText(data, size));
  fuzz::Check(wrapped && DefaultJsonWrapper().JsonValueToJson(*wrapped) == written,
              "the wrapper reads the same tree", written);
  // Nesting is bounded by the parser, so the walk's recursion is too.
  ConvertNumbers(*value);
  return 0;
}
