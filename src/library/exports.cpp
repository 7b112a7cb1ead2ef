// The five C exports. Texts cross the boundary as NUL-terminated UTF-16 and are UTF-8 inside;
// no exception crosses it: login and refresh answer null, the generic call JSON text.
#include "client/login.h"
#include "client/settings.h"
#include "handlers/dispatcher.h"
#include "runtime/json/value.h"
#include "runtime/text/datetime.h"
#include "runtime/text/encoding.h"
#include "vornexa/vornexa_api.h"

#include <cstdlib>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vx {
namespace {

static_assert(sizeof(VornexaChar) == sizeof(char16_t));

// A host text; null counts as empty, a lone surrogate becomes U+FFFD.
std::string FromHost(const VornexaChar* text) {
  if (text == nullptr)
    return {};
  return text::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text)));
}

// A copy for the host, released only by VornexaFreeMemory (std::free); null when memory runs
// out. Converted straight into the host's block, which is then cut to the units written.
VornexaChar* ToHost(std::string_view text) {
  auto* copy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
  if (copy == nullptr)
    return nullptr;
  const std::size_t units = text::Utf8ToUtf16(text, copy);
  copy[units] = 0;
  if (units < text.size()) {
    if (void* fitted = std::realloc(copy, (units + 1) * sizeof(char16_t)))
      copy = static_cast<char16_t*>(fitted);
  }
  return reinterpret_cast<VornexaChar*>(copy);
}

// A reply for the host, written straight into its block as UTF-16; null when memory runs out.
VornexaChar* ToHost(const json::Value& reply) {
  const std::size_t units = json::Utf16Size(reply);
  auto* copy = static_cast<char16_t*>(std::malloc((units + 1) * sizeof(char16_t)));
  if (copy == nullptr)
    return nullptr;
  *json::WriteUtf16(reply, copy) = 0;
  return reinterpret_cast<VornexaChar*>(copy);
}

VornexaChar* TokenToHost(const std::optional<std::string>& token) {
  return token && !token->empty() ? ToHost(*token) : nullptr;
}

// Only the flag's low byte counts. A call flagged as a test never falls back to production:
// without a test endpoint it fails before anything is sent (the dispatcher would read an empty
// base URL as production, where an invoice is a real document).
std::string GetEnvironmentBaseUrl(unsigned char isTest) {
  if (isTest == 0)
    return ProductionBaseUrl();
  std::string url = TestBaseUrl();
  if (url.empty())
    throw std::runtime_error("The test endpoint is not set: VORNEXA_TEST_URL is empty");
  return url;
}

VornexaChar* ErrorReplyToHost(const char* message) noexcept {
  try {
    return ToHost(*BareErrorReply(message));
  } catch (...) {
    return nullptr;
  }
}

} // namespace
} // namespace vx

// Every export call looks the local zone up once, however many date-times it converts.
extern "C" {

VORNEXA_API VornexaChar* VORNEXA_CALL VornexaLogin(const VornexaChar* userName,
                                                   const VornexaChar* password,
                                                   unsigned char isTest) {
  try {
    const vx::text::LocalZoneScope zone;
    return vx::TokenToHost(vx::LoginAccessToken(vx::GetEnvironmentBaseUrl(isTest),
                                                vx::FromHost(userName), vx::FromHost(password)));
  } catch (...) {
    return nullptr;
  }
}

VORNEXA_API VornexaChar* VORNEXA_CALL VornexaTestLogin(void) {
  try {
    const vx::text::LocalZoneScope zone;
    // Without a configured test account nothing is sent.
    const std::optional<std::string> account = vx::TestAccount();
    if (!account)
      return nullptr;
    return vx::TokenToHost(vx::LoginAccessToken(vx::GetEnvironmentBaseUrl(1), *account, *account));
  } catch (...) {
    return nullptr;
  }
}

VORNEXA_API VornexaChar* VORNEXA_CALL VornexaRefreshToken(const VornexaChar* refreshToken,
                                                          unsigned char isTest) {
  try {
    const vx::text::LocalZoneScope zone;
    return vx::TokenToHost(
        vx::RefreshAccessToken(vx::GetEnvironmentBaseUrl(isTest), vx::FromHost(refreshToken)));
  } catch (...) {
    return nullptr;
  }
}

VORNEXA_API VornexaChar* VORNEXA_CALL VornexaApiCall(const VornexaChar* method,
                                                     const VornexaChar* token,
                                                     const VornexaChar* jsonParams,
                                                     unsigned char isTest) {
  try {
    const vx::text::LocalZoneScope zone;
    const vx::json::ValuePtr reply =
        vx::HandleApiCall(vx::FromHost(method), vx::FromHost(token), vx::FromHost(jsonParams),
                          vx::GetEnvironmentBaseUrl(isTest));
    return reply ? vx::ToHost(*reply) : nullptr;
  } catch (const std::exception& e) {
    return vx::ErrorReplyToHost(e.what());
  } catch (...) {
    return vx::ErrorReplyToHost("");
  }
}

VORNEXA_API void VORNEXA_CALL VornexaFreeMemory(VornexaChar* text) {
  std::free(text);
}

} // extern "C"
