// One HTTP exchange through THttpRestRequest and the libcurl transport: what goes on the wire,
// what comes back, and how failures surface.
#include "platform/http_transport.h"
#include "runtime/http/http_rest.h"
#include "support/loopback_server.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vx {
namespace {

using platform::HttpTransportError;
using test::LoopbackServer;
using test::Reply;

// The process-wide default factory serves every thread at once: nothing can change it once built.
static_assert(std::is_const_v<std::remove_reference_t<
                  decltype(std::declval<THttpRestRequestFactory&>().OnClientCreated())>>);

std::shared_ptr<THttpRestRequest> MakeRequest(const std::string& method, const std::string& url,
                                              TClientCreatedEvent onClientCreated = {}) {
  // The hook, empty unless a test passes one, goes to the request itself; the tests below use it
  // to change the platform::HttpRequest (time-outs, body limit) before it is sent.
  auto request = std::make_shared<THttpRestRequest>(std::move(onClientCreated));
  request->SetUrl(url);
  request->SetMethod(method);
  return request;
}

TEST(Exchange, HeadersGoOutInListOrderAndTheBodyAsGiven) {
  LoopbackServer server;
  server.Route("/x", Reply::Json("{}"));
  auto request = MakeRequest("POST", server.Url("/x"));
  request->AddHeader("Authorization", "Bearer t");
  request->AddHeader("Header", "Bearer t");
  request->AddHeader("Content-Type", "application/json");
  request->AddHeader("Accept", "application/json");
  request->AddHeader("authorization", "Bearer u"); // replaces in place
  request->AddBody("{\"ad\":\"şğıİ\"}");
  request->Execute();

  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  // The server also sees headers the transport adds, so only the four names set here are kept, in
  // the order they arrived.
  std::vector<std::string> ours;
  for (const auto& [name, value] : seen[0].headers) {
    if (name == "Authorization" || name == "Header" || name == "Content-Type" || name == "Accept") {
      ours.push_back(name + ": " + value);
    }
  }
  // The lower-case "authorization" added last takes over the first entry's value but keeps its
  // place and its spelling, so the list stays at four.
  EXPECT_EQ(ours, (std::vector<std::string>{"Authorization: Bearer u", "Header: Bearer t",
                                            "Content-Type: application/json",
                                            "Accept: application/json"}));
  EXPECT_EQ(seen[0].body, "{\"ad\":\"şğıİ\"}");
  // The request asks for no content encoding of its own and never sends Expect, so the server gets
  // no chance to hold the body back.
  EXPECT_FALSE(seen[0].Header("Accept-Encoding"));
  EXPECT_FALSE(seen[0].Header("Expect"));
}

TEST(Exchange, EmptyBodyTextSendsNoBody) {
  LoopbackServer server;
  server.Route("/x", Reply::Json("{}"));
  MakeRequest("POST", server.Url("/x"))->Execute();
  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body, "");
  // A missing Content-Length and one of zero both count as no body, through value_or("0").
  EXPECT_EQ(seen[0].Header("Content-Length").value_or("0"), "0");
}

TEST(Exchange, LargeBodyIsSentWithoutWaitingForContinue) {
  LoopbackServer server;
  server.Route("/x", Reply::Json("{}"));
  auto request = MakeRequest("POST", server.Url("/x"));
  request->AddHeader("Content-Type", "application/json");
  // Two quotes around 3 MiB of letters make 3,145,730 bytes, a body large enough to test that it
  // is sent without an Expect header and a wait for 100 Continue.
  const std::string body = "\"" + std::string(3 << 20, 'a') + "\"";
  request->AddBody(body);
  EXPECT_EQ(request->Execute()->StatusCode(), 200);
  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body.size(), body.size());
  EXPECT_FALSE(seen[0].Header("Expect"));
}

TEST(Exchange, ResponseStatusAndHeaders) {
  LoopbackServer server;
  // Two spellings of one name, and a value padded with spaces, test how GetHeader matches and
  // joins.
  server.Route("/x", Reply::Json("{}", 418)
                         .WithHeader("X-Twice", "a")
                         .WithHeader("x-twice", "b")
                         .WithHeader("X-Spaced", "  v  "));
  const auto response = MakeRequest("GET", server.Url("/x"))->Execute();
  EXPECT_EQ(response->StatusCode(), 418);
  EXPECT_EQ(response->GetHeader("content-type"), "application/json");
  // Lookup ignores letter case, and repeated headers are joined with ", " in the order they came.
  EXPECT_EQ(response->GetHeader("X-TWICE"), "a, b");
  EXPECT_EQ(response->GetHeader("X-Spaced"), "v");
  // An absent header reads as an empty string, not an error.
  EXPECT_EQ(response->GetHeader("X-Absent"), "");
}

TEST(Exchange, ConnectionClosedWithoutAnswerFails) {
  LoopbackServer server;
  // The server drops the connection without answering; Execute throws instead of returning a
  // response.
  server.Route("/x", Reply::CloseConnection());
  EXPECT_THROW(MakeRequest("POST", server.Url("/x"))->Execute(), HttpTransportError);
}

TEST(Exchange, NothingListeningFails) {
  const test::UnreachableEndpoint nowhere;
  EXPECT_THROW(MakeRequest("GET", nowhere.BaseUrl() + "x")->Execute(), HttpTransportError);
}

TEST(Exchange, SilentServerTimesOut) {
  LoopbackServer server;
  server.Route("/x", Reply::NeverAnswer());
  const auto oneSecond = [](platform::HttpTransport&, platform::HttpRequest& request) {
    // With an idle limit of one second, a server that never answers ends the exchange in an error
    // instead of a wait.
    request.timeouts.idle = std::chrono::seconds(1);
  };
  EXPECT_THROW(MakeRequest("GET", server.Url("/x"), oneSecond)->Execute(), HttpTransportError);
}

// A setting the HTTP client refuses fails the exchange instead of letting it run without it.
TEST(Exchange, RefusedClientOptionFailsBeforeSending) {
  LoopbackServer server;
  server.Route("/x", Reply::Json("{}"));
  const auto negative = [](platform::HttpTransport&, platform::HttpRequest& request) {
    // A negative connect time-out is a value the HTTP client refuses; the error names the call or
    // option that refused it.
    request.timeouts.connect = std::chrono::seconds(-1);
  };
  try {
    MakeRequest("GET", server.Url("/x"), negative)->Execute();
    ADD_FAILURE() << "no error";
  } catch (const HttpTransportError& e) {
#ifdef _WIN32
    const char* const refusedBy = "WinHttpSetTimeouts"; // the call that takes the time-outs
#else
    // On other platforms libcurl is used, and its option name, CURLOPT_CONNECTTIMEOUT, contains
    // this text.
    const char* const refusedBy = "CONNECTTIMEOUT";
#endif
    EXPECT_NE(std::string(e.what()).find(refusedBy), std::string::npos) << e.what();
  }
  // A count of zero shows that the failure came before any request reached the server.
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(Exchange, BodyAboveTheLimitIsRefused) {
  LoopbackServer server;
  Reply reply;
  // 2048 bytes is twice the 1024-byte limit the hook sets, so the body cannot fit under it.
  reply.body = std::string(2048, 'x');
  server.Route("/x", reply);
  const auto smallLimit = [](platform::HttpTransport&, platform::HttpRequest& request) {
    request.maxBodyBytes = 1024;
  };
  try {
    MakeRequest("GET", server.Url("/x"), smallLimit)->Execute();
    FAIL() << "no error";
  } catch (const HttpTransportError& e) {
    EXPECT_NE(std::string(e.what()).find("limit of 1024 bytes"), std::string::npos) << e.what();
  }
}

// A body's room grows with the bytes that arrive: towards an announced length, never to it at
// once, and a truthful answer ends in one block of its size with the spare bytes after it.
TEST(Exchange, BodyRoomGrowsWithWhatArrives) {
  const std::string piece(16384, 'x');
  // Zero stands for no announced length; 3,000,000 is an announcement the answer keeps to.
  for (const std::uint64_t announced : {std::uint64_t{0}, std::uint64_t{3'000'000}}) {
    SCOPED_TRACE(announced);
    std::string body;
    while (body.size() < 3'000'000) {
      // 183 full pieces of 16384 bytes make 2,998,272, so the last piece is cut to 1,728 bytes.
      const std::size_t length = std::min<std::size_t>(piece.size(), 3'000'000 - body.size());
      platform::AppendBodyPiece(body, std::string_view(piece).substr(0, length), announced);
      // After each piece the room is at most the first block or twice the bytes held, whichever is
      // larger, so it never jumps to the announced length.
      ASSERT_LE(body.capacity(), std::max(platform::kFirstBodyBlock, 2 * body.size()));
    }
    if (announced != 0) {
      // With the length announced, the last block ends with room for the spare bytes and fewer
      // than 64 bytes past the body.
      EXPECT_GE(body.capacity(), body.size() + platform::kBodySpareBytes);
      EXPECT_LT(body.capacity(), body.size() + 64);
    }
  }
  // Whatever the announced length, an answer that keeps to it has the spare bytes after it: a
  // short one too, and one that ends within the spare bytes' reach of the first block.
  constexpr std::size_t kFirst = platform::kFirstBodyBlock;
  for (const std::size_t length :
       {std::size_t{1}, std::size_t{15}, std::size_t{16}, std::size_t{17}, kFirst - 16, kFirst - 15,
        kFirst - 1, kFirst, kFirst + 1, kFirst + 16384}) {
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, piece.size()}) {
      // Byte-sized pieces are only run up to 4096 bytes and at exactly one first block, which
      // keeps the run short.
      if (pieceSize == 1 && length > 4096 && length != kFirst)
        continue; // a byte at a time only where it shows something
      SCOPED_TRACE(testing::Message() << length << " bytes in pieces of " << pieceSize);
      std::string body;
      while (body.size() < length) {
        const std::size_t size = std::min(pieceSize, length - body.size());
        platform::AppendBodyPiece(body, std::string_view(piece).substr(0, size), length);
      }
      EXPECT_GE(body.capacity(), length + platform::kBodySpareBytes);
      EXPECT_LT(body.capacity(), length + 64);
    }
  }
  std::string claimed;
  // An announcement of 200,000,000 bytes followed by only four reserves no more than the first
  // block, so a false length cannot claim memory.
  platform::AppendBodyPiece(claimed, "{\"a\"", 200'000'000);
  EXPECT_EQ(claimed, "{\"a\"");
  EXPECT_LE(claimed.capacity(), platform::kFirstBodyBlock);
  // More than announced: the room grows as without an announcement.
  std::string excess;
  // 16384 bytes against an announcement of 100 are still appended in full.
  platform::AppendBodyPiece(excess, piece, 100);
  EXPECT_EQ(excess, piece);
}

TEST(Exchange, OnlyHttpAndHttpsAreSpoken) {
  // Each of these schemes fails with a transport error instead of being fetched.
  for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/hostname", "gopher://127.0.0.1/"}) {
    SCOPED_TRACE(url);
    EXPECT_THROW(MakeRequest("GET", url)->Execute(), HttpTransportError);
  }
}

TEST(Exchange, LoggerHearsOfRequestAndResponseWithItsTag) {
  struct RecordingLogger : IRestLogger {
    std::vector<std::string> heard;
    void LogRequest(const std::string& method, const std::string& url, const std::string* body,
                    std::string& tag) override {
      heard.push_back(method + " " + url + " " + (body ? *body : "<none>"));
      // The tag is "t" plus the number of entries heard, so the first request gets t1 and the
      // redirected one, logged after the first response, gets t3.
      tag = "t" + std::to_string(heard.size());
    }
    void LogResponse(const std::string& method, const std::string&, const std::string& tag,
                     const std::shared_ptr<IRestResponse>& response) override {
      heard.push_back(method + " " + tag + " " + std::to_string(response->StatusCode()));
    }
  };
  LoopbackServer server;
  // The 303 sends the client on to /y with GET and no body, and each hop is logged as a request
  // and response of its own.
  server.Route("/x", Reply::Redirect(303, "/y"));
  server.Route("/y", Reply::Json("{}"));
  const auto logger = std::make_shared<RecordingLogger>();
  auto request = MakeRequest("POST", server.Url("/x"));
  request->SetLogger(logger);
  request->AddBody("{}");
  request->Execute();
  EXPECT_EQ(logger->heard,
            (std::vector<std::string>{"POST " + server.Url("/x") + " {}", "POST t1 303",
                                      "GET " + server.Url("/y") + " <none>", "GET t3 200"}));
}

} // namespace
} // namespace vx
