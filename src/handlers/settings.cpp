/*
 * Reads the base URLs and test account from the environment. An unset variable and an empty one
 * both count as absent, so either falls back to the built-in default URL.
 */
#include "handlers/settings.h"

#include <cstdlib>

namespace vx {
namespace {

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0')
    return std::nullopt;
  return std::string(value);
}

} // namespace

std::string ProductionBaseUrl() {
  return Environment("VORNEXA_PRODUCTION_URL").value_or(VORNEXA_DEFAULT_PRODUCTION_URL);
}

std::string TestBaseUrl() {
  return Environment("VORNEXA_TEST_URL").value_or(VORNEXA_DEFAULT_TEST_URL);
}

std::optional<std::string> TestAccount() {
  return Environment("VORNEXA_TEST_ACCOUNT");
}

} // namespace vx
