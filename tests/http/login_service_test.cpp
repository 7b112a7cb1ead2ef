// Login and token refresh against a loopback server: what is sent, which answers give a token,
// and many calls at once.
#include "client/api_client.h"
#include "client/login.h"
#include "support/loopback_server.h"

#include <gtest/gtest.h>
#include <thread>

namespace vx {
namespace {

using test::LoopbackServer;
using test::Reply;

constexpr const char* kLoginPath = "/api/IntegrationKullanici/Login";
constexpr const char* kRefreshPath = "/api/IntegrationKullanici/RefreshToken";

// The header names the library set, in the order they arrived.
std::vector<std::string> OwnHeaders(const test::RecordedRequest& request) {
  std::vector<std::string> names;
  for (const auto& name : request.HeaderNames()) {
    if (name == "Authorization" || name == "Header" || name == "Content-Type" || name == "Accept") {
      names.push_back(name);
    }
  }
  return names;
}

// Empty members are still sent, the quote is escaped, and the non-ASCII name is sent unescaped;
// login sends no Authorization or Header.
TEST(Login, SendsBothMembersEvenWhenEmpty) {
  LoopbackServer server;
  server.Route(kLoginPath, Reply::Json(R"({"jwtToken":{"accessToken":"tok"}})"));
  EXPECT_EQ(LoginAccessToken(server.BaseUrl(), "", ""), "tok");
  EXPECT_EQ(LoginAccessToken(server.BaseUrl(), "ayşe", "p\"w"), "tok");

  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].target, kLoginPath);
  EXPECT_EQ(seen[0].body, R"({"userName":"","password":""})");
  EXPECT_EQ(seen[1].body, R"({"userName":"ayşe","password":"p\"w"})");
  EXPECT_EQ(OwnHeaders(seen[0]), (std::vector<std::string>{"Content-Type", "Accept"}));
  EXPECT_EQ(seen[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(seen[0].Header("Accept"), "application/json");
}

TEST(Login, RefreshSendsTheRefreshToken) {
  LoopbackServer server;
  server.Route(kRefreshPath, Reply::Json(R"({"jwtToken":{"accessToken":"new"}})"));
  EXPECT_EQ(RefreshAccessToken(server.BaseUrl(), ""), "new");
  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, kRefreshPath);
  EXPECT_EQ(seen[0].body, R"({"refreshToken":""})");
  EXPECT_EQ(OwnHeaders(seen[0]), (std::vector<std::string>{"Content-Type", "Accept"}));
}

// Only an object with a non-empty jwtToken.accessToken gives a token, and an unreadable expiration
// rejects the whole answer, as do an error or redirect status, a closed connection and an unknown
// charset.
TEST(Login, OnlyANonEmptyAccessTokenIsATokenAnswer) {
  const struct {
    Reply reply;
    std::optional<std::string> token;
  } cases[] = {
      {Reply::Json(R"({"jwtToken":{"accessToken":"a","expiration":"2030-01-02T03:04:05Z"},)"
                   R"("refreshToken":"r","status":true})"),
       "a"},
      {Reply::Json(R"({"refreshToken":"r","status":true})"), std::nullopt},
      {Reply::Json(R"({"jwtToken":null})"), std::nullopt},
      {Reply::Json(R"({"jwtToken":{}})"), std::nullopt},
      {Reply::Json(R"({"jwtToken":{"accessToken":""}})"), std::nullopt},
      {Reply::Json(R"({"jwtToken":{"accessToken":"a","expiration":"someday"}})"), std::nullopt},
      {Reply::Json(R"([{"jwtToken":{"accessToken":"a"}}])"), std::nullopt},
      {Reply::Json(R"({"jwtToken":)"), std::nullopt},
      {Reply::Json(""), std::nullopt},
      {Reply::Json(R"({"jwtToken":{"accessToken":"a"}})", 401), std::nullopt},
      {Reply::Json(R"({"jwtToken":{"accessToken":"a"}})", 302), std::nullopt},
      {Reply::CloseConnection(), std::nullopt},
      {Reply::Json(R"({"jwtToken":{"accessToken":"a"}})")
           .WithHeader("Content-Type", "application/json; charset=x-unknown"),
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.body);
    // Each case gets a fresh server, so routes never carry over between cases.
    LoopbackServer server;
    server.Route(kLoginPath, c.reply);
    server.Route(kRefreshPath, c.reply);
    EXPECT_EQ(LoginAccessToken(server.BaseUrl(), "u", "p"), c.token);
    EXPECT_EQ(RefreshAccessToken(server.BaseUrl(), "r"), c.token);
  }
}

// A server that has been destroyed, an empty URL and an ftp URL all give no token instead of
// failing.
TEST(Login, UnusableEndpointsGiveNoToken) {
  std::string gone;
  {
    LoopbackServer server;
    gone = server.BaseUrl();
  }
  for (const std::string& url : {gone, std::string(), std::string("ftp://127.0.0.1/")}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(LoginAccessToken(url, "u", "p"), std::nullopt);
    EXPECT_EQ(RefreshAccessToken(url, "r"), std::nullopt);
  }
}

TEST(Login, ConcurrentCallsEachGetTheirOwnAnswer) {
  LoopbackServer server;
  // The token echoes the user name: {"userName":"<name>","password":"p"}.
  server.Route(kLoginPath, [](const test::RecordedRequest& request) {
    // Skipping ':' and the opening quote starts the name; for {"userName":"u3-7","password":"p"}
    // the name is u3-7.
    const auto start = request.body.find(':') + 2;
    const auto name = request.body.substr(start, request.body.find('"', start) - start);
    return Reply::Json(R"({"jwtToken":{"accessToken":"token-)" + name + R"("}})");
  });
  constexpr int kThreads = 8;
  constexpr int kCalls = 100;
  // Each thread counts only in its own slot, so the threads write no shared counter.
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) {
        const std::string name = "u" + std::to_string(t) + "-" + std::to_string(i);
        if (LoginAccessToken(server.BaseUrl(), name, "p") != "token-" + name)
          ++wrong[t];
      }
    });
  }
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
  // Every call reached the server exactly once: 8 threads of 100 calls make 800 requests.
  EXPECT_EQ(server.RequestCount(), static_cast<std::size_t>(kThreads * kCalls));
}

} // namespace
} // namespace vx
