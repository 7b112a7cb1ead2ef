// ISO-8601 text to local date-time and back, under zones with daylight saving time
// (Europe/Berlin, America/New_York) and without (Europe/Istanbul, Asia/Tokyo); the first byte
// picks the zone. A value that is read is written (only a local time the clock skips has no
// text), and its text reads back to the very same value; a text that reads gives texts that read
// again, and a second round changes nothing; a date that is written reads. Failures are
// EConvertError or InvalidLocalTime only.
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

// A value that was read: it is written, unless the clock skips its local time, and its text
// reads back to it, to the millisecond (a repeated hour is written at its standard-time instant,
// which shows the same wall-clock time).
void WrittenAsRead(DateTime value, std::string_view input) {
  std::string utc;
  try {
    utc = text::DateTimeToISOUtc(value);
  } catch (const InvalidLocalTime&) {
    return;
  } catch (const std::exception& error) {
    fuzz::Fail("a value read is written", std::string(input) + "\n" + error.what());
  }
  DateTime back = 0;
  if (!Tolerated([&] { back = text::ISOToDateTime(utc); }))
    fuzz::Fail("a written text reads", std::string(input) + "\n" + utc);
  fuzz::Check(back == value, "a written text reads back to the value read",
              std::string(input) + "\n" + utc);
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
  std::string date;
  if (Tolerated([&] { date = text::DateToISO(value); }))
    fuzz::Check(Tolerated([&] { text::ISOToDate(date); }), "a written date reads", date);
  Tolerated([&] { text::TimeToISO(value); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 1)
    return 0;
  static constexpr const char* kZones[] = {"Europe/Berlin", "Europe/Istanbul", "America/New_York",
                                           "Asia/Tokyo"};
  UseZone(kZones[(data[0] & 1) | ((data[0] >> 1) & 2)]);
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
  if (Tolerated([&] { value = text::ISOToDateTime(input); })) {
    WrittenAsRead(value, input);
    RoundTrip(value);
  }
  if (Tolerated([&] { value = text::ISOToDate(input); })) {
    WrittenAsRead(value, input);
    RoundTrip(value);
  }
  return 0;
}
