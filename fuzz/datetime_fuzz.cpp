// ISO-8601 text to local date-time and back, under a zone with daylight saving time
// (Europe/Berlin) and under Europe/Istanbul; the first byte picks the zone. A text that reads
// gives texts that read again, and a second round changes nothing. Failures are EConvertError
// or InvalidLocalTime only.
#include "fuzz_check.h"
#include "runtime/errors.h"
#include "runtime/text/datetime.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

using namespace vx;

namespace {

void UseZone(const char* zone) {
  static const char* current = nullptr;
  if (current == zone)
    return;
  setenv("TZ", zone, 1);
  tzset();
  current = zone;
}

template <class Function> bool Tolerated(Function function) {
  try {
    function();
    return true;
  } catch (const EConvertError&) {
  } catch (const InvalidLocalTime&) {
  }
  return false;
}

void RoundTrip(DateTime value) {
  std::string utc;
  if (!Tolerated([&] { utc = text::DateTimeToISOUtc(value); }))
    return;
  // A repeated local hour reads back as its standard-time instant, so the first round may move
  // by that hour; after it the text is fixed.
  std::string second, third;
  try {
    second = text::DateTimeToISOUtc(text::ISOToDateTime(utc));
    third = text::DateTimeToISOUtc(text::ISOToDateTime(second));
  } catch (const std::exception& error) {
    fuzz::Fail("a written UTC text reads again", utc + "\n" + error.what());
  }
  fuzz::Check(second == third, "UTC text is stable", utc + "\n" + second + "\n" + third);
  Tolerated([&] { text::DateToISO(value); });
  Tolerated([&] { text::TimeToISO(value); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 1)
    return 0;
  UseZone((data[0] & 1) ? "Europe/Istanbul" : "Europe/Berlin");
  const std::string_view input = fuzz::AsText(data + 1, size - 1);
  if (data[0] & 2) {
    // A raw date-time value: the decoders must refuse what they cannot show.
    double value = 0;
    if (input.size() < sizeof value)
      return 0;
    std::memcpy(&value, input.data(), sizeof value);
    Tolerated([&] { text::DecodeDateTime(value); });
    RoundTrip(value);
    return 0;
  }
  DateTime value = 0;
  if (Tolerated([&] { value = text::ISOToDateTime(input); }))
    RoundTrip(value);
  if (Tolerated([&] { value = text::ISOToDate(input); }))
    RoundTrip(value);
  return 0;
}
