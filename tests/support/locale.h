#pragma once
// Switches the process's numeric locale to one whose decimal separator is a comma for as long as
// it lives and puts the previous one back, so that a test can show that number text never
// depends on the locale.
#include <clocale>
#include <string>

namespace vx::test {

class ScopedCommaLocale {
public:
  ScopedCommaLocale() : previous_(std::setlocale(LC_NUMERIC, nullptr)) {
    for (const char* name :
         {"tr_TR.UTF-8", "tr_TR.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_NUMERIC, name) != nullptr) {
        active_ = true;
        break;
      }
    }
  }
  ~ScopedCommaLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
  ScopedCommaLocale(const ScopedCommaLocale&) = delete;
  ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

  // False when no locale with a decimal comma is installed; the caller then skips.
  bool Active() const noexcept { return active_; }

private:
  std::string previous_;
  bool active_ = false;
};

} // namespace vx::test
