#pragma once
// Sets the local time zone (TZ) for as long as it lives and puts the previous one back, so a
// test that depends on local time says which zone it means.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace vx::test {

class ScopedTimeZone {
public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* previous = std::getenv("TZ"))
      previous_ = previous;
    setenv("TZ", zone, 1);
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
