#pragma once
// Sets the local time zone (TZ) for as long as it lives and puts the previous one back, so a
// test that depends on local time says which zone it means.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace vx::test {

#ifdef _WIN32
// Windows names its zones otherwise; the platform layer takes TZ as a Windows zone name.
inline const char* PlatformZoneName(const char* zone) {
  static constexpr const char* kNames[][2] = {
      {"Europe/Istanbul", "Turkey Standard Time"}, {"Europe/Berlin", "W. Europe Standard Time"},
      {"Europe/Dublin", "GMT Standard Time"},      {"America/New_York", "Eastern Standard Time"},
      {"Asia/Tokyo", "Tokyo Standard Time"},       {"UTC", "UTC"},
  };
  for (const auto& row : kNames) {
    if (std::string_view(row[0]) == zone)
      return row[1];
  }
  return zone;
}
#else
inline const char* PlatformZoneName(const char* zone) {
  return zone;
}
#endif

class ScopedTimeZone {
public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* previous = std::getenv("TZ"))
      previous_ = previous;
    setenv("TZ", PlatformZoneName(zone), 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (previous_)
      setenv("TZ", previous_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
  std::optional<std::string> previous_;
};

} // namespace vx::test
