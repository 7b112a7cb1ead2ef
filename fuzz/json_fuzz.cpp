// JSON text to value tree and back: whatever parses is written as text that parses again and
// writes to the same text, and copying the tree changes nothing; text handed over reads as the
// same text viewed. Number texts also go through the primitive conversions: read as text they
// never fail, as numbers they may be refused only with EConvertError, and a double that was read
// is written as text that reads back.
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
    fuzz::Check(json.StringFromJsonValue(&value) == json::NumberText(value.Text()),
                "a number reads as its number text", value.Text());
    try {
      json.IntegerFromJsonValue(&value);
    } catch (const EConvertError&) {
    }
    try {
      json.Int64FromJsonValue(&value);
    } catch (const EConvertError&) {
    }
    double number = 0;
    try {
      number = json.DoubleFromJsonValue(&value);
    } catch (const EConvertError&) {
      return;
    }
    const std::string text = json.JsonValueToJson(*json.DoubleToJsonValue(number));
    const json::ValuePtr back = json::Parse(text);
    fuzz::Check(back != nullptr, "a double writes as JSON", text);
    json.DoubleFromJsonValue(back.get()); // the library reads its own text: no EConvertError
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
  const json::ValuePtr owned = json::ParseOwned(std::string(fuzz::AsText(data, size)));
  fuzz::Check((value == nullptr) == (owned == nullptr), "text handed over parses alike");
  if (!value)
    return 0;
  const std::string written = json::Write(*value);
  fuzz::Check(json::Write(*owned) == written, "text handed over reads the same tree", written);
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
