#pragma once
// The mixed host calls that the concurrency and soak tests make from many threads: a login, a
// test-account login, a token refresh and a generic command, each answered by the loopback
// server with values taken from its own request, so that a crossed answer shows as a wrong one.
#include "abi/host.h"
#include "support/loopback_server.h"

#include <string>

namespace vx::test {

// The value of "key":"..." in a JSON body ("<none>" when absent). Plain search, no std::regex:
// the server answers from several threads.
inline std::string Member(const std::string& body, const std::string& key) {
  const std::string start = "\"" + key + "\":\"";
  const std::size_t at = body.find(start);
  if (at == std::string::npos)
    return "<none>";
  const std::size_t from = at + start.size();
  const std::size_t end = body.find('"', from);
  return end == std::string::npos ? "<none>" : body.substr(from, end - from);
}

inline std::u16string Ascii(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// Routes that answer the four calls; the caller sets the test account to "acct".
inline void RouteMixedCalls(LoopbackServer& server) {
  server.Route("/api/IntegrationKullanici/Login", [](const RecordedRequest& request) {
    return Reply::Json(R"({"jwtToken":{"accessToken":"login-)" + Member(request.body, "userName") +
                       "\"}}");
  });
  server.Route("/api/IntegrationKullanici/RefreshToken", [](const RecordedRequest& request) {
    return Reply::Json(R"({"jwtToken":{"accessToken":"refresh-)" +
                       Member(request.body, "refreshToken") + "\"}}");
  });
  server.Route("/api/IntegrationGidenFatura/GetInvoiceOutbox", [](const RecordedRequest& request) {
    return Reply::Json(R"({"status":true,"message":")" + Member(request.body, "ettn") + "|" +
                       request.Header("Authorization").value_or("") + "\"}");
  });
}

inline constexpr int kMixedCallsPerRound = 4;

// One round of the four calls for id; the number of wrong answers.
inline int MixedCallRound(const std::string& id) {
  int wrong = 0;
  const std::u16string wide = Ascii(id);
  const auto check = [&](const std::optional<std::u16string>& got, const std::string& want) {
    if (got != Ascii(want))
      ++wrong;
  };
  check(Take(VornexaLogin(wide.c_str(), u"pw", 0)), "login-" + id);
  check(Take(VornexaTestLogin()), "login-acct");
  check(Take(VornexaRefreshToken(wide.c_str(), 1)), "refresh-" + id);
  const std::u16string params = u"{\"ettn\":\"" + wide + u"\"}";
  check(Take(VornexaApiCall(u"OutboxInvoice_Get", wide.c_str(), params.c_str(), 0)),
        R"({"status":"success","method":"GetInvoiceOutbox","response":{"status":true,"message":")" +
            id + "|Bearer " + id + R"("},"message":")" + id + "|Bearer " + id + "\"}");
  return wrong;
}

} // namespace vx::test
