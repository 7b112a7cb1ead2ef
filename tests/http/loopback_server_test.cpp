// The loopback server's own promises that other tests build on: the exact bytes received, and
// answers sent byte for byte, cut short or malformed, as the transport sees them.
#include "platform/http_transport.h"
#include "runtime/http/http_rest.h"
#include "support/loopback_server.h"

#include <gtest/gtest.h>
#include <string>

namespace vx {
namespace {

using platform::HttpTransportError;
using test::LoopbackServer;
using test::Reply;

// Checks the test loopback server that the other HTTP tests rely on, driving it through the real
// transport with a small JSON POST helper. One test reads back the recorded request: method,
// target with its query, the raw bytes from request line to body, and a Content-Length of 10. That
// count is 10 because the nine-character body is counted in bytes, and ğ takes two bytes in UTF-8.
// Another test serves a hand-written raw answer, and its status, a custom header and the body must
// arrive unchanged. The last serves a body shorter than its Content-Length, text that is no HTTP
// answer, and a closed connection. Each must raise HttpTransportError, yet all three requests
// still reach the server.
std::shared_ptr<IRestResponse> Post(const std::string& url, const std::string& body) {
  auto request = std::make_shared<THttpRestRequest>();
  request->SetUrl(url);
  request->SetMethod("POST");
  request->AddHeader("Content-Type", "application/json");
  request->AddBody(body);
  return request->Execute();
}

TEST(LoopbackServer, RecordsTheExactBytesReceived) {
  LoopbackServer server;
  server.Route("/x", Reply::Json("{}"));
  Post(server.Url("/x?q=1"), R"({"a":"ğ"})");
  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].target, "/x?q=1");
  EXPECT_EQ(seen[0].raw.rfind("POST /x?q=1 HTTP/1.1\r\n", 0), 0u) << seen[0].raw;
  const std::string tail = "\r\n\r\n" + std::string(R"({"a":"ğ"})");
  ASSERT_GE(seen[0].raw.size(), tail.size());
  EXPECT_EQ(seen[0].raw.substr(seen[0].raw.size() - tail.size()), tail);
  EXPECT_NE(seen[0].raw.find("\r\nContent-Type: application/json\r\n"), std::string::npos);
  EXPECT_EQ(seen[0].Header("content-length"), "10");
}

TEST(LoopbackServer, RawAnswersReachTheClientAsSent) {
  LoopbackServer server;
  server.Route("/ok", Reply::Raw("HTTP/1.1 201 Made\r\nX-A: 1\r\nContent-Length: 2\r\n\r\n{}"));
  const auto response = Post(server.Url("/ok"), "{}");
  EXPECT_EQ(response->StatusCode(), 201);
  EXPECT_EQ(response->GetHeader("X-A"), "1");
  EXPECT_EQ(response->ContentAsString(), "{}");
}

TEST(LoopbackServer, CutOffAndMalformedAnswersFailTheExchange) {
  LoopbackServer server;
  server.Route("/short", Reply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n{}"));
  server.Route("/garbage", Reply::Raw("not an answer\r\n\r\n"));
  server.Route("/closed", Reply::CloseConnection());
  for (const char* path : {"/short", "/garbage", "/closed"}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(Post(server.Url(path), "{}"), HttpTransportError);
  }
  EXPECT_EQ(server.RequestCount(), 3u);
}

} // namespace
} // namespace vx
