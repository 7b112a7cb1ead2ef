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
#include "support/compress.h"
#include "support/fault_server.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

struct Outcome {
  std::string status;
  std::string message;
  std::string reply;
  std::chrono::steady_clock::duration took;
};

// Runs OutboxInvoice_Get against baseUrl with one-second connect and idle time-outs.
Outcome RunGet(const std::string& baseUrl) {
  TVornexaApiClient client(baseUrl);
  client.GetConfig()->SetRequestFactory(std::make_shared<THttpRestRequestFactory>(
      [](platform::HttpTransport&, platform::HttpRequest& request) {
        request.timeouts.connect = kTimeout;
        request.timeouts.idle = kTimeout;
      }));
  const auto start = std::chrono::steady_clock::now();
  Outcome outcome;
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

std::string Answer(std::string_view headers, std::string_view body) {
  return "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n" + std::string(headers) + "\r\n" + std::string(body);
}

FaultServer::Script Sends(std::string bytes) {
  return [bytes](FaultConnection& c) { c.Send(bytes); };
}

TEST(FaultInjection, ConnectionRefused) {
  const UnreachableEndpoint nowhere;
  const Outcome outcome = RunGet(nowhere.BaseUrl());
  EXPECT_EQ(outcome.status, "error");
  EXPECT_FALSE(outcome.message.empty());
}

TEST(FaultInjection, ResetInTheMiddleOfTheBody) {
  FaultServer server([](FaultConnection& c) {
    c.Send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n"
           "{\"status\":true,\"message\":\"");
    c.Wait(100ms);
    c.Reset();
  });
  const Outcome outcome = RunGet(server.BaseUrl());
  EXPECT_EQ(outcome.status, "error");
  EXPECT_FALSE(outcome.message.empty());
}

TEST(FaultInjection, AcceptedButNeverAnsweredTimesOut) {
  FaultServer server([](FaultConnection& c) { c.WaitForPeerClose(); });
  const Outcome outcome = RunGet(server.BaseUrl());
  EXPECT_EQ(outcome.status, "error");
  ExpectTooSlow(outcome.message);
}

TEST(FaultInjection, SlowDripBelowTheProgressLimitIsCutOff) {
  // One byte every two seconds of a long body: the answer would take hours.
  FaultServer server([](FaultConnection& c) {
    c.Send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
    while (c.Send(" ") && c.Wait(2s)) {
    }
  });
  const Outcome outcome = RunGet(server.BaseUrl());
  EXPECT_EQ(outcome.status, "error");
  ExpectTooSlow(outcome.message);
}

TEST(FaultInjection, TruncatedAndCorruptCompressedBodies) {
  const std::string plain = R"({"status":true,"message":")" + std::string(5000, 'x') + "\"}";
  for (const auto& [encoding, form] :
       {std::pair{"gzip", CompressedForm::Gzip}, std::pair{"deflate", CompressedForm::Zlib}}) {
    const std::string whole = Compress(plain, form);
    std::string corrupt = whole;
    corrupt[corrupt.size() / 2] ^= 0x55;
    corrupt[corrupt.size() / 2 + 1] ^= 0x55;
    for (const std::string& body : {whole.substr(0, whole.size() / 2), corrupt}) {
      SCOPED_TRACE(std::string(encoding) + " " + std::to_string(body.size()));
      FaultServer server(Sends(Answer(std::string("Content-Type: application/json\r\n"
                                                  "Content-Encoding: ") +
                                          encoding + "\r\n",
                                      body)));
      const Outcome outcome = RunGet(server.BaseUrl());
      EXPECT_EQ(outcome.status, "error");
      EXPECT_TRUE(outcome.message.starts_with("Invalid compressed response body: "))
          << outcome.message;
    }
  }
}

TEST(FaultInjection, BodyInflatingPastTheLimitIsRefused) {
  const std::string bomb =
      Compress(std::string(kMaxResponseBodyBytes + 4096, ' '), CompressedForm::Gzip);
  FaultServer server(Sends(Answer("Content-Encoding: gzip\r\n", bomb)));
  const Outcome outcome = RunGet(server.BaseUrl());
  EXPECT_EQ(outcome.status, "error");
  EXPECT_EQ(outcome.message, "Inflated response body exceeds the limit of 268435456 bytes");
}

TEST(FaultInjection, TenThousandHeadersEndCleanly) {
  std::string headers;
  for (int i = 0; i < 10000; ++i)
    headers += "X-Header-" + std::to_string(i) + ": v\r\n";
  FaultServer server(Sends(
      Answer(headers + "Content-Type: application/json\r\n", R"({"status":true,"message":"m"})")));
  const Outcome outcome = RunGet(server.BaseUrl());
  // Either the transport refuses the head or the answer comes through; nothing else.
  if (outcome.status == "success")
    EXPECT_EQ(outcome.message, "m");
  else
    EXPECT_EQ(outcome.status, "error");
}

std::string Chunk(std::string_view data) {
  char size[20];
  std::snprintf(size, sizeof size, "%zx\r\n", data.size());
  return size + std::string(data) + "\r\n";
}

// The body is what the answer's own framing says, whatever the system's HTTP stack passes on:
// bytes after the announced length are not part of it, and a chunked body that stops before its
// last chunk is cut, not whole.
TEST(FaultInjection, BodyIsTakenByItsFraming) {
  const std::string json = R"({"status":true,"message":"m"})";
  const std::string chunkedHead = "HTTP/1.1 200 OK\r\nConnection: close\r\n"
                                  "Content-Type: application/json\r\n"
                                  "Transfer-Encoding: chunked\r\n\r\n";
  const std::string halves = Chunk(json.substr(0, 10)) + Chunk(json.substr(10));
  struct Case {
    const char* name;
    std::string bytes;
    bool whole;
    // WinHTTP unframes chunks out of sight; under Wine a body cut between two chunks ends as if
    // it were whole, and its API shows nothing by which the transport could tell.
    bool betweenChunks = false;
  };
  const Case cases[] = {
      {"announced length", Answer("Content-Type: application/json\r\n", json), true},
      {"bytes past the announced length",
       Answer("Content-Type: application/json\r\n", json) + R"({"status":false})", true},
      {"chunked", chunkedHead + halves + "0\r\n\r\n", true},
      {"chunked, closed before the last chunk", chunkedHead + halves, false, true},
      {"chunked, closed inside a chunk", chunkedHead + Chunk(json).substr(0, 20), false},
      {"chunked, closed after a chunk's size", chunkedHead + Chunk(json).substr(0, 4), false},
      {"chunked, closed inside the last chunk", chunkedHead + halves + "0\r\n", false, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
#ifdef _WIN32
    if (test.betweenChunks)
      continue;
#endif
    FaultServer server(Sends(test.bytes));
    const Outcome outcome = RunGet(server.BaseUrl());
    if (test.whole) {
      EXPECT_EQ(outcome.status, "success");
      EXPECT_EQ(outcome.message, "m");
    } else {
      EXPECT_EQ(outcome.status, "error");
      EXPECT_FALSE(outcome.message.empty());
    }
  }
}

#ifndef _WIN32
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// A figure of /proc/self/status in bytes ("VmSize", "VmPeak"), 0 when missing.
std::size_t ProcessStatus(std::string_view name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':')
      return std::strtoull(line.c_str() + name.size() + 1, nullptr, 10) * 1024;
  }
  return 0;
}

// Runs work in a forked child, which starts with its peak address space at its present size and
// can take limits of its own, and returns the lines it wrote.
std::vector<std::string> InChild(const std::function<std::vector<std::string>()>& work) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) {
    ADD_FAILURE() << "pipe";
    return {};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string text;
    for (const std::string& line : work())
      text += line + "\n";
    for (std::string_view rest = text; !rest.empty();) {
      const auto written = ::write(pipeEnds[1], rest.data(), rest.size());
      if (written <= 0)
        break;
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// A few bytes announced as 200,000,000 take no more room than a modest first block: the
// announcement is only the server's word.
TEST(FaultInjection, AnnouncedLengthReservesOnlyWhatArrives) {
  FaultServer server([](FaultConnection& c) {
    c.Send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
           "Content-Length: 200000000\r\n\r\n{\"sta");
  });
  const auto lines = InChild([&server] {
    const std::size_t before = ProcessStatus("VmSize");
    const Outcome outcome = RunGet(server.BaseUrl());
    const std::size_t growth = ProcessStatus("VmPeak") - before;
    return std::vector<std::string>{outcome.status, outcome.message, std::to_string(growth)};
  });
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "error");
  EXPECT_NE(lines[1].find("199999995 bytes remaining"), std::string::npos) << lines[1];
  EXPECT_LT(std::stoull(lines[2]), 32u << 20) << "peak address space grew by " << lines[2];
}

// An answer that cannot be held ends its own call with a clear error, and the next call on the
// same thread goes through.
TEST(FaultInjection, FailedAllocationLeavesTheThreadAbleToCall) {
  if (kAddressSanitizer)
    GTEST_SKIP() << "the address sanitizer ends the process instead of failing an allocation";
  FaultServer huge([](FaultConnection& c) {
    constexpr std::size_t kLength = 200'000'000;
    c.Send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(kLength) + "\r\n\r\n");
    const std::string block(1 << 20, ' ');
    for (std::size_t sent = 0; sent < kLength && c.Send(block); sent += block.size()) {
    }
  });
  FaultServer normal(
      Sends(Answer("Content-Type: application/json\r\n", R"({"status":true,"message":"m"})")));
  const auto lines = InChild([&] {
    const rlimit limit{ProcessStatus("VmSize") + (48u << 20), RLIM_INFINITY};
    ::setrlimit(RLIMIT_AS, &limit);
    const Outcome failed = RunGet(huge.BaseUrl());
    const Outcome next = RunGet(normal.BaseUrl());
    return std::vector<std::string>{failed.status, failed.message, next.status, next.message};
  });
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "error");
  EXPECT_TRUE(lines[1].starts_with("Out of memory for the response body after ")) << lines[1];
  EXPECT_EQ(lines[2], "success") << lines[3];
  EXPECT_EQ(lines[3], "m");
}
#endif

TEST(FaultInjection, InvalidUtf8InTheBody) {
  FaultServer server(Sends(Answer("Content-Type: application/json; charset=utf-8\r\n",
                                  "{\"status\":true,\"message\":\"a\xFF\xFE\"}")));
  const Outcome outcome = RunGet(server.BaseUrl());
  // Each invalid byte reads as U+FFFD: the service's success stays a success.
  EXPECT_EQ(outcome.status, "success");
  EXPECT_EQ(outcome.message, "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(FaultInjection, UnknownCharsetIsNamed) {
  FaultServer server(Sends(
      Answer("Content-Type: application/json; charset=x-no-such-set\r\n", R"({"status":true})")));
  const Outcome outcome = RunGet(server.BaseUrl());
  EXPECT_EQ(outcome.status, "error");
  EXPECT_EQ(outcome.message, "Unknown charset \"x-no-such-set\" in the response's Content-Type");
}

TEST(FaultInjection, RedirectLoopStopsAfterFiveFollows) {
  std::string self;
  FaultServer server([&self](FaultConnection& c) {
    c.Send("HTTP/1.1 302 Found\r\nLocation: " + self +
           "api/IntegrationGidenFatura/GetInvoiceOutbox\r\nContent-Length: 0\r\n\r\n");
  });
  self = server.BaseUrl();
  const Outcome outcome = RunGet(server.BaseUrl());
  EXPECT_EQ(outcome.status, "error");
  EXPECT_EQ(server.RequestHeads().size(), 6u);
}

TEST(FaultInjection, RedirectToAnotherOriginCarriesNoCredential) {
  FaultServer other(Sends(
      Answer("Content-Type: application/json\r\n", R"({"status":true,"message":"elsewhere"})")));
  const std::string target = other.BaseUrl() + "steal";
  FaultServer server(Sends("HTTP/1.1 307 Temporary Redirect\r\nLocation: " + target +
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
    FaultServer server(Sends(std::string("HTTP/1.1 302 Found\r\nLocation: ") + location +
                             "\r\nContent-Length: 0\r\n\r\n"));
    const Outcome outcome = RunGet(server.BaseUrl());
    EXPECT_EQ(outcome.status, "error");
    EXPECT_EQ(server.RequestHeads().size(), 1u);
  }
}

} // namespace
} // namespace vx::test
