#include "abi/host.h"
#include "support/loopback_server.h"

#include <atomic>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace vx::test {
namespace {

std::string Member(const std::string& body, const std::string& key) {
  std::smatch match;
  const std::regex pattern("\"" + key + "\":\"([^\"]*)\"");
  return std::regex_search(body, match, pattern) ? match[1].str() : "<none>";
}

std::u16string Ascii(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// Every answer is derived from its own request, so a crossed answer shows as a wrong value.
TEST(Concurrency, HostThreadsEachGetTheirOwnAnswers) {
  TLoopbackServer server;
  server.Route("/api/IntegrationKullanici/Login", [](const TRecordedRequest& request) {
    return TReply::Json(R"({"jwtToken":{"accessToken":"login-)" + Member(request.body, "userName") +
                        "\"}}");
  });
  server.Route("/api/IntegrationKullanici/RefreshToken", [](const TRecordedRequest& request) {
    return TReply::Json(R"({"jwtToken":{"accessToken":"refresh-)" +
                        Member(request.body, "refreshToken") + "\"}}");
  });
  server.Route("/api/IntegrationGidenFatura/GetInvoiceOutbox", [](const TRecordedRequest& request) {
    return TReply::Json(R"({"status":true,"message":")" + Member(request.body, "ettn") + "|" +
                        request.Header("Authorization").value_or("") + "\"}");
  });
  EndpointEnvironment environment(server.BaseUrl(), server.BaseUrl());
  setenv("VORNEXA_TEST_ACCOUNT", "acct", 1);

  constexpr int kThreads = 8;
  constexpr int kCalls = 100;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < kCalls; ++i) {
        const std::string id = std::to_string(t) + "-" + std::to_string(i);
        const std::u16string wide = Ascii(id);
        const auto check = [&](const std::optional<std::u16string>& got, const std::string& want) {
          if (got != Ascii(want))
            ++wrong;
        };
        check(Take(VornexaLogin(wide.c_str(), u"pw", 0)), "login-" + id);
        check(Take(VornexaTestLogin()), "login-acct");
        check(Take(VornexaRefreshToken(wide.c_str(), 1)), "refresh-" + id);
        const std::u16string params = u"{\"ettn\":\"" + wide + u"\"}";
        check(
            Take(VornexaApiCall(u"OutboxInvoice_Get", wide.c_str(), params.c_str(), 0)),
            R"({"status":"success","method":"GetInvoiceOutbox","response":{"status":true,"message":")" +
                id + "|Bearer " + id + R"("},"message":")" + id + "|Bearer " + id + "\"}");
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(server.RequestCount(), static_cast<std::size_t>(kThreads * kCalls * 4));
}

} // namespace
} // namespace vx::test
