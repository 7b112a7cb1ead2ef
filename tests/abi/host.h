#pragma once
// What a host does around the exports: texts in as UTF-16, texts out copied and handed back to
// VornexaFreeMemory, endpoint settings in the environment.
#include "vornexa/vornexa_api.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <optional>
#include <stdlib.h>
#include <string>

namespace vx::test {

// Copies a returned text and releases it through the library; nullopt for null.
inline std::optional<std::u16string> Take(VornexaChar* text) {
  if (text == nullptr)
    return std::nullopt;
  std::u16string copy(text);
  VornexaFreeMemory(text);
  return copy;
}

// An export looked up by name, typed as the host declares it.
template <class Function> Function* Export(const char* name) {
  void* symbol = dlsym(RTLD_DEFAULT, name);
  EXPECT_NE(symbol, nullptr) << name;
  return reinterpret_cast<Function*>(symbol);
}

// Sets the endpoint settings for one test and clears them afterwards.
class EndpointEnvironment {
public:
  EndpointEnvironment(const std::string& productionUrl, const std::string& testUrl) {
    setenv("VORNEXA_PRODUCTION_URL", productionUrl.c_str(), 1);
    setenv("VORNEXA_TEST_URL", testUrl.c_str(), 1);
    unsetenv("VORNEXA_TEST_ACCOUNT");
  }
  ~EndpointEnvironment() {
    unsetenv("VORNEXA_PRODUCTION_URL");
    unsetenv("VORNEXA_TEST_URL");
    unsetenv("VORNEXA_TEST_ACCOUNT");
  }
  EndpointEnvironment(const EndpointEnvironment&) = delete;
  EndpointEnvironment& operator=(const EndpointEnvironment&) = delete;
};

} // namespace vx::test
