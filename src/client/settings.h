#pragma once
// Endpoint and test-account settings, read from the environment on every call (nothing is
// cached, so a host may change them between calls).
#include <optional>
#include <string>

namespace vx {

// VORNEXA_PRODUCTION_URL, else the base URL built in with VORNEXA_DEFAULT_PRODUCTION_URL.
std::string ProductionBaseUrl();
// VORNEXA_TEST_URL, else the base URL built in with VORNEXA_DEFAULT_TEST_URL.
std::string TestBaseUrl();
// VORNEXA_TEST_ACCOUNT (user name and password alike); nullopt when unset or empty, since no
// credential is built in.
std::optional<std::string> TestAccount();

} // namespace vx
