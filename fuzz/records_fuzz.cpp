// Text to every generated record type and back. The first two bytes pick the type, the rest is
// the JSON text. A record read from text writes text that reads again, and from then on the
// written text stays the same. Reading may fail only by answering null or with EConvertError.
#include "fuzz_check.h"
#include "records/records.h"
#include "runtime/errors.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace vx;

namespace {

using RoundTrip = std::optional<std::string> (*)(const TJsonConverter&, std::string_view);

#define VX_RECORD_TYPE(Class, Methods)                                                             \
  [](const TJsonConverter& c, std::string_view text) -> std::optional<std::string> {               \
    std::unique_ptr<Class> object = c.Methods##FromJson(text);                                     \
    if (!object)                                                                                   \
      return std::nullopt;                                                                         \
    return c.Methods##ToJson(object.get());                                                        \
  },
const RoundTrip kTypes[] = {
#include "records/types.inc"
};
#undef VX_RECORD_TYPE

// Date-times are read as local time and written as UTC; a zone without daylight saving time
// keeps every instant exact.
const bool kZoneSet = [] { return setenv("TZ", "Europe/Istanbul", 1) == 0; }();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 2 || !kZoneSet)
    return 0;
  constexpr std::size_t kCount = sizeof(kTypes) / sizeof(kTypes[0]);
  const RoundTrip roundTrip = kTypes[(std::size_t{data[0]} << 8 | data[1]) % kCount];
  const TJsonConverter converter;
  std::optional<std::string> first;
  try {
    first = roundTrip(converter, fuzz::AsText(data + 2, size - 2));
  } catch (const EConvertError&) {
    return 0;
  }
  if (!first)
    return 0;
  std::optional<std::string> second, third;
  try {
    second = roundTrip(converter, *first);
    fuzz::Check(second.has_value(), "written text reads again", *first);
    third = roundTrip(converter, *second);
  } catch (const EConvertError& error) {
    fuzz::Fail("written text reads again without error", *first + "\n" + error.what());
  }
  fuzz::Check(third == second, "written text stays the same",
              *second + "\n" + third.value_or("null"));
  return 0;
}
