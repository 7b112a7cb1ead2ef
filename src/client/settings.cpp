/*
 * Reads the base URLs and test account from the environment on each call. A variable set to an
 * empty string counts as unset, so the built-in URL default applies and TestAccount answers
 * nullopt.
 */
#include "client/settings.h"

#include "platform/environment.h"

namespace vx {
namespace {

std::optional<std::string> Environment(const char* name) {
  std::optional<std::string> value = platform::EnvironmentVariable(name);
  if (value && value->empty())
    return std::nullopt;
  return value;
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
