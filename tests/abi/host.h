#pragma once
// What a host does around the exports: texts in as UTF-16, texts out copied and handed back to
// VornexaFreeMemory, endpoint settings in the environment.
#include "vornexa/vornexa_api.h"

#include <cstddef>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <optional>
#include <stdlib.h>
#include <string>

#ifdef _WIN32
// Windows declares the texts as wchar_t: the same UTF-16 code units as the char16_t texts the
// tests write. These overloads let a test pass either.
class HostText {
public:
  HostText(std::nullptr_t) {}
  HostText(const VornexaChar* text) : text_(text) {}
  HostText(const char16_t* text) : text_(reinterpret_cast<const VornexaChar*>(text)) {}
  const VornexaChar* Get() const { return text_; }

private:
  const VornexaChar* text_ = nullptr;
};

inline VornexaChar* VornexaLogin(HostText userName, HostText password, unsigned char isTest) {
  return ::VornexaLogin(userName.Get(), password.Get(), isTest);
}
inline VornexaChar* VornexaRefreshToken(HostText refreshToken, unsigned char isTest) {
  return ::VornexaRefreshToken(refreshToken.Get(), isTest);
}
inline VornexaChar* VornexaApiCall(HostText method, HostText token, HostText jsonParams,
                                   unsigned char isTest) {
  return ::VornexaApiCall(method.Get(), token.Get(), jsonParams.Get(), isTest);
}
#endif

namespace vx::test {

// Copies a returned text and releases it through the library; nullopt for null.
inline std::optional<std::u16string> Take(VornexaChar* text) {
  if (text == nullptr)
    return std::nullopt;
  std::u16string copy(reinterpret_cast<const char16_t*>(text));
  VornexaFreeMemory(text);
  return copy;
}
#ifdef _WIN32
inline std::optional<std::u16string> Take(char16_t* text) {
  return Take(reinterpret_cast<VornexaChar*>(text));
}
#endif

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
