/*
 * Tests the login and refresh exports against two loopback servers, one for the production
 * endpoint and one for the test endpoint, whose addresses EndpointEnvironment puts in the
 * environment. ServeTokens makes each server answer with a token that names its origin and echoes
 * the request's user name or refresh token, so each returned text shows both the endpoint used and
 * the request it answers. The tests call the exports, copy and free the results with Take, and
 * then check the requests each server recorded. The last test looks the exports up by name and
 * calls them with 32-bit flags, to show that only the low byte picks the endpoint.
 */
#include "abi/host.h"
#include "support/loopback_server.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace vx::test {
namespace {

constexpr const char* kLoginPath = "/api/IntegrationKullanici/Login";
constexpr const char* kRefreshPath = "/api/IntegrationKullanici/RefreshToken";

std::string Member(const std::string& body, const std::string& key) {
  std::smatch match;
  const std::regex pattern("\"" + key + "\":\"([^\"]*)\"");
  return std::regex_search(body, match, pattern) ? match[1].str() : "<none>";
}

// A server that issues "<origin>-<user name>" on login and "<origin>-refreshed-<token>" on
// refresh, so that every answer tells which endpoint and which request it belongs to.
void ServeTokens(LoopbackServer& server, const std::string& origin) {
  // For example, a login to the production server with userName "user" gets accessToken
  // "prod-user". An empty user name gives "prod-".
  server.Route(kLoginPath, [origin](const RecordedRequest& request) {
    return Reply::Json(R"({"jwtToken":{"accessToken":")" + origin + "-" +
                       Member(request.body, "userName") + R"("},"status":true})");
  });
  // A refresh on the test server with refreshToken "r1" gets "test-refreshed-r1".
  server.Route(kRefreshPath, [origin](const RecordedRequest& request) {
    return Reply::Json(R"({"jwtToken":{"accessToken":")" + origin + "-refreshed-" +
                       Member(request.body, "refreshToken") + R"("}})");
  });
}

class LoginExportsTest : public ::testing::Test {
protected:
  LoginExportsTest() {
    ServeTokens(production_, "prod");
    ServeTokens(test_, "test");
  }

  // The declaration order matters here. environment_ comes after both servers, so it is built
  // after them and can read their BaseUrl. It is also destroyed first, which clears the variables
  // before the servers stop.
  LoopbackServer production_;
  LoopbackServer test_;
  EndpointEnvironment environment_{production_.BaseUrl(), test_.BaseUrl()};
};

TEST_F(LoginExportsTest, LoginPostsBothFieldsWithoutBearerHeaders) {
  EXPECT_EQ(Take(VornexaLogin(u"user", u"pa\"ss", 0)), u"prod-user");
  // Null texts are sent as empty strings, so the token is just the origin and a dash.
  EXPECT_EQ(Take(VornexaLogin(nullptr, nullptr, 0)), u"prod-");
  EXPECT_EQ(Take(VornexaLogin(u"Çağrı", u"şifre", 0)), u"prod-Çağrı");
  const auto requests = production_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, kLoginPath);
  EXPECT_EQ(requests[0].body, R"({"userName":"user","password":"pa\"ss"})");
  // A login carries neither the Authorization nor the Header field.
  EXPECT_EQ(requests[0].Header("Authorization"), std::nullopt);
  EXPECT_EQ(requests[0].Header("Header"), std::nullopt);
  EXPECT_EQ(requests[1].body, R"({"userName":"","password":""})");
  EXPECT_EQ(requests[2].body, R"({"userName":"Çağrı","password":"şifre"})");
  // With the flag 0, no login reaches the test server.
  EXPECT_EQ(test_.RequestCount(), 0u);
}

TEST_F(LoginExportsTest, RefreshAndTestLoginUseTheirEndpoints) {
  EXPECT_EQ(Take(VornexaRefreshToken(u"r1", 1)), u"test-refreshed-r1");
  // A null refresh token with the flag 0 goes to production, which is why the test server records
  // only two requests.
  EXPECT_EQ(Take(VornexaRefreshToken(nullptr, 0)), u"prod-refreshed-");
  // The test-account login takes its account from this variable and sends it as both the user name
  // and the password to the test endpoint. The fixture's environment clears the variable
  // afterwards.
  setenv("VORNEXA_TEST_ACCOUNT", "acct", 1);
  EXPECT_EQ(Take(VornexaTestLogin()), u"test-acct");
  const auto requests = test_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, kRefreshPath);
  EXPECT_EQ(requests[0].body, R"({"refreshToken":"r1"})");
  EXPECT_EQ(requests[1].target, kLoginPath);
  EXPECT_EQ(requests[1].body, R"({"userName":"acct","password":"acct"})");
}

// Any answer that lacks a usable non-empty access token, is refused, is not a JSON object, holds a
// bad date-time or closes the connection makes both exports return null.
TEST_F(LoginExportsTest, EveryFailureIsNull) {
  struct Case {
    const char* name;
    Reply reply;
  };
  const Case cases[] = {
      {"no jwtToken", Reply::Json(R"({"status":true,"message":"ok"})")},
      {"no accessToken", Reply::Json(R"({"jwtToken":{"expiration":"2030-01-01T00:00:00Z"}})")},
      {"empty accessToken", Reply::Json(R"({"jwtToken":{"accessToken":""}})")},
      {"null jwtToken", Reply::Json(R"({"jwtToken":null})")},
      {"refused", Reply::Json(R"({"jwtToken":{"accessToken":"x"}})", 401)},
      {"not JSON", Reply::Json("<html>")},
      {"array", Reply::Json(R"([{"jwtToken":{"accessToken":"x"}}])")},
      {"bad date-time", Reply::Json(R"({"jwtToken":{"accessToken":"x","expiration":"soon"}})")},
      {"closed", Reply::CloseConnection()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets both production routes to its own reply before calling the exports.
    production_.Route(kLoginPath, c.reply);
    production_.Route(kRefreshPath, c.reply);
    EXPECT_EQ(Take(VornexaLogin(u"user", u"pw", 0)), std::nullopt);
    EXPECT_EQ(Take(VornexaRefreshToken(u"r", 0)), std::nullopt);
  }
  const UnreachableEndpoint nowhere;
  // An unreachable production address gives null as well. The fixture's destructor removes the
  // variable afterwards.
  setenv("VORNEXA_PRODUCTION_URL", nowhere.BaseUrl().c_str(), 1);
  EXPECT_EQ(Take(VornexaLogin(u"user", u"pw", 0)), std::nullopt);
}

// Calls an export through the host's own declaration of it. That declaration differs from the
// header's on purpose, which clang's -fsanitize=function check would report.
template <class Function, class... Args>
#if defined(__clang__)
__attribute__((no_sanitize("function")))
#endif
VornexaChar*
CallAsHost(Function* function, Args... args) {
  // The host's char16_t texts are the header's VornexaChar texts (wchar_t on Windows).
  return reinterpret_cast<VornexaChar*>(function(args...));
}

// Hosts pass the one-byte flag in a 32-bit slot whose upper bytes may hold anything.
TEST_F(LoginExportsTest, OnlyTheFlagsLowByteCounts) {
  // Texts as char16_t: the same UTF-16 code units as VornexaChar on every platform.
  using Login = char16_t* VORNEXA_CALL(const char16_t*, const char16_t*, std::uint32_t);
  using Refresh = char16_t* VORNEXA_CALL(const char16_t*, std::uint32_t);
  using ApiCall =
      char16_t* VORNEXA_CALL(const char16_t*, const char16_t*, const char16_t*, std::uint32_t);
  // Each export is typed with a uint32_t flag in place of the header's one-byte flag. Export
  // records a failure for a missing symbol, and the ASSERT stops the test before any null pointer
  // is called.
  Login* login = Export<Login>("VornexaLogin");
  Refresh* refresh = Export<Refresh>("VornexaRefreshToken");
  ApiCall* apiCall = Export<ApiCall>("VornexaApiCall");
  ASSERT_TRUE(login && refresh && apiCall);

  struct Case {
    std::uint32_t flag;
    const char16_t* origin;
  };
  // Worked flags: 0x100 and 0xFFFFFF00 have a low byte of 0 and go to production. 0x101 and 0x80
  // have a non-zero low byte and go to the test endpoint, so any non-zero low byte counts, not
  // just 1.
  for (const Case c : {Case{0x100, u"prod"}, Case{0xFFFFFF00, u"prod"}, Case{0x101, u"test"},
                       Case{0x80, u"test"}, Case{0, u"prod"}, Case{1, u"test"}}) {
    SCOPED_TRACE(c.flag);
    const std::u16string origin = c.origin;
    EXPECT_EQ(Take(CallAsHost(login, u"u", u"p", c.flag)), origin + u"-u");
    EXPECT_EQ(Take(CallAsHost(refresh, u"r", c.flag)), origin + u"-refreshed-r");
    // The generic command's answer is discarded. Only the fact that exactly one more request
    // reached the endpoint chosen by the flag is checked.
    LoopbackServer& chosen = origin == u"prod" ? production_ : test_;
    const std::size_t before = chosen.RequestCount();
    Take(CallAsHost(apiCall, u"OutboxInvoice_Get", u"t", u"{\"ettn\":\"E1\"}", c.flag));
    EXPECT_EQ(chosen.RequestCount(), before + 1);
  }
}

} // namespace
} // namespace vx::test
