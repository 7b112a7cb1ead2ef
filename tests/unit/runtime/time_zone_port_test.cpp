// The local time zone's port: which zone answers, when several threads convert while TZ changes.
#include "platform/time_zone.h"
#include "support/time_zone.h"

#include <cstdint>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vx::platform {
namespace {

using test::PlatformZoneName;
using test::ScopedTimeZone;

// In January 2024 Istanbul is 3 hours east of UTC, New York 5 hours west of it.
constexpr int kIstanbul = 3 * 3600;
constexpr int kNewYork = -5 * 3600;
constexpr std::int64_t kJanuary2024 = 1705305600; // 2024-01-15T08:00:00Z

// Sets TZ without applying it, as a host does before its next conversion.
void SetTz(const char* zone) {
  setenv("TZ", PlatformZoneName(zone), 1);
}

// Both answers of the port for instants an hour apart, from the first one on: the offset at a
// UTC instant and at the same local wall-clock time.
std::vector<int> Offsets(std::int64_t first, int count) {
  std::vector<int> offsets;
  for (int i = 0; i < count; ++i) {
    offsets.push_back(UtcOffsetAt(first + i * 3600));
    offsets.push_back(LocalTimeOffset(first + i * 3600).utcOffsetSeconds);
  }
  return offsets;
}

// A worker converts under one zone; the main thread converts under another and sets TZ back
// without converting; the worker, seeing TZ as it was, converts instants it met before and new
// ones: all answer for one zone, the one TZ names.
TEST(TimeZonePort, EveryThreadAnswersForTheZoneTheProcessAppliedLast) {
  const ScopedTimeZone zone("Europe/Istanbul");
  std::promise<void> workerConverted, mainConverted;
  std::vector<int> before, after;
  std::thread worker([&] {
    before = Offsets(kJanuary2024, 4);
    workerConverted.set_value();
    mainConverted.get_future().wait();
    after = Offsets(kJanuary2024, 8); // the first four met before
  });
  workerConverted.get_future().wait();
  SetTz("America/New_York");
  EXPECT_EQ(Offsets(kJanuary2024 + 86400, 2), std::vector<int>(4, kNewYork));
  SetTz("Europe/Istanbul");
  mainConverted.set_value();
  worker.join();
  EXPECT_EQ(before, std::vector<int>(8, kIstanbul));
  EXPECT_EQ(after, std::vector<int>(16, kIstanbul));
}

// Inside a scope the zone is looked up once; a zone that another thread applies meanwhile is what
// the scope's later conversions answer for, as the process applies it to all.
TEST(TimeZonePort, AScopeLooksTheZoneUpOnce) {
  const ScopedTimeZone zone("Europe/Istanbul");
  {
    const TimeZoneLookupScope scope;
    EXPECT_EQ(UtcOffsetAt(kJanuary2024), kIstanbul);
    SetTz("America/New_York");
    EXPECT_EQ(UtcOffsetAt(kJanuary2024 + 60), kIstanbul);
    EXPECT_EQ(LocalTimeOffset(kJanuary2024 + 120).utcOffsetSeconds, kIstanbul);
    {
      const TimeZoneLookupScope inner;
      EXPECT_EQ(UtcOffsetAt(kJanuary2024 + 180), kIstanbul);
    }
    std::thread([] { EXPECT_EQ(UtcOffsetAt(kJanuary2024 + 240), kNewYork); }).join();
    EXPECT_EQ(UtcOffsetAt(kJanuary2024 + 300), kNewYork);
    SetTz("Europe/Istanbul");
    EXPECT_EQ(UtcOffsetAt(kJanuary2024 + 360), kNewYork);
  }
  EXPECT_EQ(UtcOffsetAt(kJanuary2024 + 420), kIstanbul);
}

} // namespace
} // namespace vx::platform
