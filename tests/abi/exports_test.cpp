/*
 * Tests the exported calls at their edges: null or empty texts, lone surrogates, parameters of 100
 * << 20 units, parameters that are not JSON, freeing null, and endpoints that are empty or have no
 * host. The fixture runs two loopback servers, one for production and one for test, and an
 * EndpointEnvironment points the calls at them for the test's lifetime. Their request counts show
 * that each refused call sends nothing.
 */
#include "abi/host.h"
#include "support/loopback_server.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace vx::test {
namespace {

// The error envelope for a method name that is not recognised, with the name echoed as the host
// reads it.
std::u16string Unsupported(std::u16string_view name) {
  return u"{\"status\":\"error\",\"message\":\"Unsupported method: " + std::u16string(name) +
         u"\"}";
}

class ExportsTest : public ::testing::Test {
protected:
  LoopbackServer production_;
  LoopbackServer test_;
  EndpointEnvironment environment_{production_.BaseUrl(), test_.BaseUrl()};
};

// Null pointers read as empty texts under both values of the test flag, giving the same envelope
// as empty strings.
TEST_F(ExportsTest, NullTextsCountAsEmpty) {
  EXPECT_EQ(Take(VornexaApiCall(nullptr, nullptr, nullptr, 0)), Unsupported(u""));
  EXPECT_EQ(Take(VornexaApiCall(nullptr, nullptr, nullptr, 1)), Unsupported(u""));
  EXPECT_EQ(Take(VornexaApiCall(u"", u"", u"", 0)), Unsupported(u""));
  EXPECT_EQ(Take(VornexaApiCall(u"General_Nope", nullptr, nullptr, 0)),
            u"{\"status\":\"error\",\"message\":\"Method implementation not found: "
            u"General_Nope\"}");
  // Freeing null must return without effect.
  VornexaFreeMemory(nullptr);
}

// A lone surrogate becomes U+FFFD on the way in; a valid pair survives the round trip.
TEST_F(ExportsTest, InvalidUtf16IsRepairedNotRejected) {
  struct Case {
    std::u16string name;
    std::u16string expected;
  };
  // Each text is used as method name, token and parameters at once; only the name shows in the
  // answer, after lone surrogates became U+FFFD.
  const Case cases[] = {
      {u"X\xD800Y", u"X\xFFFDY"},
      {u"X\xDC00", u"X\xFFFD"},
      {u"\xDBFF", u"\xFFFD"},
      {u"\xDC00\xD800", u"\xFFFD\xFFFD"},
      {u"Ok\xD83D\xDE00", u"Ok\xD83D\xDE00"},
      {u"Çağrı", u"Çağrı"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.name));
    EXPECT_EQ(Take(VornexaApiCall(c.name.c_str(), c.name.c_str(), c.name.c_str(), 0)),
              Unsupported(c.expected));
  }
}

TEST_F(ExportsTest, HundredMegabytesOfParametersAreAnswered) {
  // 100 << 20 is 104,857,600 units. The second call adds quotes at both ends and sets the test
  // flag, and both are answered without reaching either server.
  std::u16string params(100u << 20, u'x');
  EXPECT_EQ(Take(VornexaApiCall(u"Nope", u"token", params.c_str(), 0)), Unsupported(u"Nope"));
  params.front() = u'"';
  params.back() = u'"';
  EXPECT_EQ(Take(VornexaApiCall(u"Nope", u"token", params.c_str(), 1)), Unsupported(u"Nope"));
  EXPECT_EQ(production_.RequestCount() + test_.RequestCount(), 0u);
}

// Through a real command, so the parameters are actually read.
TEST_F(ExportsTest, ParametersThatAreNotJsonGetTheCommandsErrorEnvelope) {
  const std::u16string invalid =
      u"{\"status\":\"error\",\"method\":\"CreateInvoice\",\"message\":\"Invalid JSON data for "
      u"CreateInvoice or deserialization failed.\"}";
  // Every text here, including a lone surrogate and a hundred mebi-units of '{', gives the
  // command's own error envelope, as does a null pointer.
  std::u16string huge(100u << 20, u'{');
  for (const char16_t* params : {u"", u"not json", u"[]", u"{", u"\xD800", huge.c_str()}) {
    EXPECT_EQ(Take(VornexaApiCall(u"OutboxInvoice_Create", u"token", params, 0)), invalid);
  }
  EXPECT_EQ(Take(VornexaApiCall(u"OutboxInvoice_Create", u"token", nullptr, 0)), invalid);
  EXPECT_EQ(production_.RequestCount() + test_.RequestCount(), 0u);
}

TEST_F(ExportsTest, FreeMemoryIgnoresNull) {
  VornexaFreeMemory(nullptr);
  SUCCEED();
}

TEST_F(ExportsTest, TestLoginWithoutTestAccountSendsNothing) {
  // With the account unset or empty, the test login gives no text and sends nothing.
  EXPECT_EQ(Take(VornexaTestLogin()), std::nullopt);
  setenv("VORNEXA_TEST_ACCOUNT", "", 1);
  EXPECT_EQ(Take(VornexaTestLogin()), std::nullopt);
  EXPECT_EQ(production_.RequestCount() + test_.RequestCount(), 0u);
}

// With no test endpoint set, a call flagged "test" must not fall back to production, where an
// invoice is a real document: it is refused before anything is sent.
TEST(ExportsWithoutTestEndpoint, TestCallsSendNothing) {
  LoopbackServer production;
  production.Route("/api/IntegrationGidenFatura/Create", Reply::Json(R"({"status":true})"));
  production.Route("/api/IntegrationKullanici/Login",
                   Reply::Json(R"({"jwtToken":{"accessToken":"a"}})"));
  production.Route("/api/IntegrationKullanici/RefreshToken",
                   Reply::Json(R"({"jwtToken":{"accessToken":"a"}})"));
  // An empty test URL: calls flagged as test must be refused rather than sent to production.
  EndpointEnvironment environment(production.BaseUrl(), "");
  setenv("VORNEXA_TEST_ACCOUNT", "acct", 1);
  EXPECT_EQ(Take(VornexaApiCall(u"OutboxInvoice_Create", u"token", u"{}", 1)),
            u"{\"status\":\"error\",\"message\":\"The test endpoint is not set: VORNEXA_TEST_URL "
            u"is empty\"}");
  EXPECT_EQ(Take(VornexaApiCall(u"OutboxInvoice_Create", u"token", u"{}", 0)),
            u"{\"status\":\"success\",\"method\":\"CreateInvoice\",\"response\":{\"status\":true},"
            u"\"message\":\"Invoice created successfully\"}");
  // Only the one unflagged invoice reached production; the flagged login, refresh and test login
  // below add no requests.
  EXPECT_EQ(production.RequestCount(), 1u);
  EXPECT_EQ(Take(VornexaLogin(u"u", u"p", 1)), std::nullopt);
  EXPECT_EQ(Take(VornexaRefreshToken(u"r", 1)), std::nullopt);
  EXPECT_EQ(Take(VornexaTestLogin()), std::nullopt);
  EXPECT_EQ(production.RequestCount(), 1u);
}

// A base URL without a host is refused before anything is sent: the redirect policy would see
// no origin while the transport connects to what follows the slashes.
TEST(ExportsWithoutHost, BaseUrlIsInvalid) {
  LoopbackServer server;
  server.Route("/api/IntegrationGidenFatura/Create", Reply::Json(R"({"status":true})"));
  // Three slashes leave the URL with an empty host before the address.
  const std::string hostless = "http:///127.0.0.1:" + std::to_string(server.Port()) + "/";
  EndpointEnvironment environment(hostless, hostless);
  for (const unsigned char isTest : {0, 1}) {
    EXPECT_EQ(Take(VornexaApiCall(u"OutboxInvoice_Create", u"token", u"{}", isTest)),
              u"{\"status\":\"error\",\"method\":\"CreateInvoice\",\"message\":\"Invalid "
              u"BaseUrl\"}");
  }
  EXPECT_EQ(server.RequestCount(), 0u);
}

} // namespace
} // namespace vx::test
