// Faults below and around HTTP, injected by a server that misbehaves on purpose: every case
// ends in the command's error envelope (or its answer) within its time-out, and no credential
// reaches another origin. Time-outs are one second through the per-exchange setting, so that
// these cases stay fast; leaks show in the sanitizer builds.
#include "client/api_client.h"
#include "handlers/areas.h"
#include "handlers/command_pattern.h"
#include "runtime/http/http_rest.h"
#include "runtime/json/value.h"
#include "support/command_harness.h"
#include "support/fault_server.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <zlib.h>

namespace vx::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kTimeout = std::chrono::seconds(1);
// Far above the one-second time-outs, far below a hang.
constexpr auto kDeadline = std::chrono::seconds(15);
constexpr const char* kParams = R"({"ettn":"E1"})";
constexpr const char* kMethod = "GetInvoiceOutbox";
// The transport's message when less than one byte per second moved for the idle time-out.
#ifdef _WIN32
// WinHTTP names a time-out by its error number: ERROR_WINHTTP_TIMEOUT, or WSAETIMEDOUT under Wine.
void ExpectTooSlow(const std::string& message) {
  EXPECT_TRUE(message.find("(error 12002)") != std::string::npos ||
              message.find("(error 10060)") != std::string::npos)
      << message;
}
#else
void ExpectTooSlow(const std::string& message) {
  EXPECT_EQ(message, "Operation too slow. Less than 1 bytes/sec transferred the last 1 seconds");
}
#endif

struct TOutcome {
  std::string status;
  std::string message;
  std::string reply;
  std::chrono::steady_clock::duration took;
};

// Runs OutboxInvoice_Get against baseUrl with one-second connect and idle time-outs.
TOutcome RunGet(const std::string& baseUrl) {
  TVornexaApiClient client(baseUrl);
  client.GetConfig()->SetRequestFactory(std::make_shared<THttpRestRequestFactory>(
      [](platform::IHttpTransport&, platform::THttpRequest& request) {
        request.timeouts.connect = kTimeout;
        request.timeouts.idle = kTimeout;
      }));
  const auto start = std::chrono::steady_clock::now();
  TOutcome outcome;
  outcome.reply = json::Write(*RunCommandTable(OutboxInvoiceCommands(), client, "Bearer secret",
                                               kParams, "OutboxInvoice_Get"));
  outcome.took = std::chrono::steady_clock::now() - start;
  const json::ValuePtr envelope = json::Parse(outcome.reply);
  EXPECT_TRUE(envelope && envelope->Find("status") && envelope->Find("method")) << outcome.reply;
  if (envelope && envelope->Find("status")) {
    outcome.status = envelope->Find("status")->Text();
    EXPECT_EQ(envelope->Find("method")->Text(), kMethod);
    if (const json::Value* message = envelope->Find("message"))
      outcome.message = message->Text();
  }
  EXPECT_LT(outcome.took, kDeadline)
      << std::chrono::duration_cast<std::chrono::milliseconds>(outcome.took).count() << " ms";
  return outcome;
}

std::string Compress(std::string_view plain, int windowBits) {
  z_stream zs{};
  deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, plain.size()), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  zs.avail_in = static_cast<uInt>(plain.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string Answer(std::string_view headers, std::string_view body) {
  return "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n" + std::string(headers) + "\r\n" + std::string(body);
}

TFaultServer::Script Sends(std::string bytes) {
  return [bytes](TFaultConnection& c) { c.Send(bytes); };
}

TEST(FaultInjection, ConnectionRefused) {
  const TUnreachableEndpoint nowhere;
  const TOutcome outcome = RunGet(nowhere.BaseUrl());
  EXPECT_EQ(outcome.status, "error");
  EXPECT_FALSE(outcome.message.empty());
}

TEST(FaultInjection, ResetInTheMiddleOfTheBody) {
  TFaultServer server([](TFaultConnection& c) {
    c.Send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n"
           "{\"status\":true,\"message\":\"");
    c.Wait(100ms);
    c.Reset();
  });
  const TOutcome outcome = RunGet(server.BaseUrl());
  EXPECT_EQ(outcome.status, "error");
  EXPECT_FALSE(outcome.message.empty());
}

TEST(FaultInjection, AcceptedButNeverAnsweredTimesOut) {
  TFaultServer server([](TFaultConnection& c) { c.WaitForPeerClose(); });
  const TOutcome outcome = RunGet(server.BaseUrl());
  EXPECT_EQ(outcome.status, "error");
  ExpectTooSlow(outcome.message);
}

TEST(FaultInjection, SlowDripBelowTheProgressLimitIsCutOff) {
  // One byte every two seconds of a long body: the answer would take hours.
  TFaultServer server([](TFaultConnection& c) {
    c.Send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
    while (c.Send(" ") && c.Wait(2s)) {
    }
  });
  const TOutcome outcome = RunGet(server.BaseUrl());
  EXPECT_EQ(outcome.status, "error");
  ExpectTooSlow(outcome.message);
}

TEST(FaultInjection, TruncatedAndCorruptCompressedBodies) {
  const std::string plain = R"({"status":true,"message":")" + std::string(5000, 'x') + "\"}";
  for (const auto& [encoding, windowBits] : {std::pair{"gzip", 31}, std::pair{"deflate", 15}}) {
    const std::string whole = Compress(plain, windowBits);
    std::string corrupt = whole;
    corrupt[corrupt.size() / 2] ^= 0x55;
    corrupt[corrupt.size() / 2 + 1] ^= 0x55;
    for (const std::string& body : {whole.substr(0, whole.size() / 2), corrupt}) {
      SCOPED_TRACE(std::string(encoding) + " " + std::to_string(body.size()));
      TFaultServer server(Sends(Answer(std::string("Content-Type: application/json\r\n"
                                                   "Content-Encoding: ") +
                                           encoding + "\r\n",
                                       body)));
      const TOutcome outcome = RunGet(server.BaseUrl());
      EXPECT_EQ(outcome.status, "error");
      EXPECT_TRUE(outcome.message.starts_with("Invalid compressed response body: "))
          << outcome.message;
    }
  }
}

TEST(FaultInjection, BodyInflatingPastTheLimitIsRefused) {
  const std::string bomb = Compress(std::string(kMaxResponseBodyBytes + 4096, ' '), 31);
  TFaultServer server(Sends(Answer("Content-Encoding: gzip\r\n", bomb)));
  const TOutcome outcome = RunGet(server.BaseUrl());
  EXPECT_EQ(outcome.status, "error");
  EXPECT_EQ(outcome.message, "Inflated response body exceeds the limit of 268435456 bytes");
}

TEST(FaultInjection, TenThousandHeadersEndCleanly) {
  std::string headers;
  for (int i = 0; i < 10000; ++i)
    headers += "X-Header-" + std::to_string(i) + ": v\r\n";
  TFaultServer server(Sends(
      Answer(headers + "Content-Type: application/json\r\n", R"({"status":true,"message":"m"})")));
  const TOutcome outcome = RunGet(server.BaseUrl());
  // Either the transport refuses the head or the answer comes through; nothing else.
  if (outcome.status == "success")
    EXPECT_EQ(outcome.message, "m");
  else
    EXPECT_EQ(outcome.status, "error");
}

TEST(FaultInjection, InvalidUtf8InTheBody) {
  TFaultServer server(Sends(Answer("Content-Type: application/json; charset=utf-8\r\n",
                                   "{\"status\":true,\"message\":\"a\xFF\xFE\"}")));
  const TOutcome outcome = RunGet(server.BaseUrl());
  // Each invalid byte reads as U+FFFD: the service's success stays a success.
  EXPECT_EQ(outcome.status, "success");
  EXPECT_EQ(outcome.message, "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(FaultInjection, UnknownCharsetIsNamed) {
  TFaultServer server(Sends(
      Answer("Content-Type: application/json; charset=x-no-such-set\r\n", R"({"status":true})")));
  const TOutcome outcome = RunGet(server.BaseUrl());
  EXPECT_EQ(outcome.status, "error");
  EXPECT_EQ(outcome.message, "Unknown charset \"x-no-such-set\" in the response's Content-Type");
}

TEST(FaultInjection, RedirectLoopStopsAfterFiveFollows) {
  std::string self;
  TFaultServer server([&self](TFaultConnection& c) {
    c.Send("HTTP/1.1 302 Found\r\nLocation: " + self +
           "api/IntegrationGidenFatura/GetInvoiceOutbox\r\nContent-Length: 0\r\n\r\n");
  });
  self = server.BaseUrl();
  const TOutcome outcome = RunGet(server.BaseUrl());
  EXPECT_EQ(outcome.status, "error");
  EXPECT_EQ(server.RequestHeads().size(), 6u);
}

TEST(FaultInjection, RedirectToAnotherOriginCarriesNoCredential) {
  TFaultServer other(Sends(
      Answer("Content-Type: application/json\r\n", R"({"status":true,"message":"elsewhere"})")));
  const std::string target = other.BaseUrl() + "steal";
  TFaultServer server(Sends("HTTP/1.1 307 Temporary Redirect\r\nLocation: " + target +
                            "\r\nContent-Length: 0\r\n\r\n"));
  RunGet(server.BaseUrl());
  const auto first = server.RequestHeads();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NE(first[0].find("secret"), std::string::npos); // the credential went to its origin
  const auto heads = other.RequestHeads();
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(heads[0].find("secret"), std::string::npos) << heads[0];
  EXPECT_EQ(heads[0].find("Authorization"), std::string::npos) << heads[0];
}

TEST(FaultInjection, RedirectToAnotherSchemeIsNotFollowed) {
  for (const char* location : {"ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://127.0.0.1/"}) {
    SCOPED_TRACE(location);
    TFaultServer server(Sends(std::string("HTTP/1.1 302 Found\r\nLocation: ") + location +
                              "\r\nContent-Length: 0\r\n\r\n"));
    const TOutcome outcome = RunGet(server.BaseUrl());
    EXPECT_EQ(outcome.status, "error");
    EXPECT_EQ(server.RequestHeads().size(), 1u);
  }
}

} // namespace
} // namespace vx::test
