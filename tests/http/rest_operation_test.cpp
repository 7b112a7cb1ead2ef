// The service-operation pattern that every table row runs, through a probe service with one
// plain and one traced row.
#include "client/api_client.h"
#include "platform/process.h"
#include "support/loopback_server.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace vx {

// Declares a probe service from two operation rows and checks, against a loopback server, what a
// generated operation sends, returns and logs. Each row gives the operation name, its path, the
// request and response record types and a trace mode. VX_DECLARE_SERVICE expands the rows into
// IProbeService and TProbeService, with Plain and Traced methods. The fixture builds a fresh
// client and service on every call and fills the same login request record each time. The log
// tests take the log file's size before a call, then read from that offset only the lines tagged
// with this process's id.
#define VX_PROBE_OPERATIONS(OP)                                                                    \
  OP(Plain, "/api/IntegrationProbe/Plain", TIntegrationLoginCommandRequest,                        \
     TIntegrationLoginCommandResponse, Trace::None)                                                \
  OP(Traced, "/api/IntegrationProbe/Traced", TIntegrationLoginCommandRequest,                      \
     TIntegrationLoginCommandResponse, Trace::Logged)
VX_DECLARE_SERVICE(Probe, VX_PROBE_OPERATIONS)

namespace {

using test::LoopbackServer;
using test::Reply;

class Operation : public testing::Test {
protected:
  std::shared_ptr<IProbeService> Service(std::string_view token = "") {
    const auto client = std::make_shared<TVornexaApiClient>(server_.BaseUrl());
    // The token goes into the client's config, which the service is built from; the default empty
    // token is the no-credentials case.
    client->GetConfig()->SetAccessToken(token);
    return std::make_shared<TProbeService>(client->GetConfig());
  }
  static std::unique_ptr<TIntegrationLoginCommandRequest> Body() {
    auto body = std::make_unique<TIntegrationLoginCommandRequest>();
    body->SetUserName("u");
    body->SetPassword("p");
    return body;
  }

  LoopbackServer server_;
};

TEST_F(Operation, PostsTheRecordWithHeadersInOrder) {
  server_.Route("/api/IntegrationProbe/Plain",
                Reply::Json(R"({"jwtToken":{"accessToken":"a"},"status":true})"));
  const auto body = Body();
  const auto answer = Service("tok")->Plain("Bearer tok", body.get());

  ASSERT_TRUE(answer);
  ASSERT_TRUE(answer->JwtToken());
  EXPECT_EQ(answer->JwtToken()->AccessToken(), "a");
  const auto seen = server_.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, R"({"userName":"u","password":"p"})");
  std::vector<std::string> own;
  for (const auto& [name, value] : seen[0].headers) {
    // Host and Content-Length are skipped because their values follow from the server's port and
    // the body size, not from the operation.
    if (name != "Host" && name != "Content-Length")
      own.push_back(name + ": " + value);
  }
  // Apart from those two, exactly these four headers are sent, in this order: the two bearer
  // headers built from the token "tok" and the first argument "Bearer tok", then the two content
  // headers.
  EXPECT_EQ(own, (std::vector<std::string>{"Authorization: Bearer tok", "Header: Bearer tok",
                                           "Content-Type: application/json",
                                           "Accept: application/json"}));
}

TEST_F(Operation, WithoutTokenAndBearerOnlyContentHeadersAreSent) {
  server_.Route("/api/IntegrationProbe/Plain", Reply::Json("{}"));
  const auto body = Body();
  EXPECT_TRUE(Service()->Plain("", body.get()));
  const auto seen = server_.Requests();
  ASSERT_EQ(seen.size(), 1u);
  // With an empty token and an empty first argument, neither credential header is sent at all, not
  // even with an empty value.
  EXPECT_FALSE(seen[0].Header("Authorization"));
  EXPECT_FALSE(seen[0].Header("Header"));
}

TEST_F(Operation, AnswerThatIsNoObjectGivesNothing) {
  for (const char* text : {"[]", "", "null", "not json"}) {
    SCOPED_TRACE(text);
    server_.Route("/api/IntegrationProbe/Plain", Reply::Json(text));
    const auto body = Body();
    // Text that is not a JSON object, including an empty body and JSON null, yields a null record
    // rather than an exception, although the status is 200.
    EXPECT_EQ(Service()->Plain("", body.get()), nullptr);
  }
}

// The lines this process appended to the log file beside the executable since offset.
std::vector<std::string> LogLinesSince(std::uintmax_t offset) {
  const auto file =
      std::filesystem::path(platform::ExecutablePath()).parent_path() / "logs" / "vornexaapi.log";
  // Binary mode keeps each logged line's '\r', which getline leaves at the end because it splits
  // on '\n' only.
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  const std::string pid = "[PID:" + std::to_string(platform::ProcessId()) + "] ";
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Other test processes append to the same file meanwhile: only this process's lines are read
    // (another's may be caught half-written).
    const auto at = line.find(pid);
    if (at == std::string::npos)
      continue;
    EXPECT_TRUE(line.ends_with('\r')) << line;
    const auto message = line.find("] ", at + pid.size());
    // The message is the text after the first "] " that follows the pid tag; the length subtracts
    // those two characters and the final '\r'.
    lines.push_back(line.substr(message + 2, line.size() - message - 3));
  }
  return lines;
}

std::uintmax_t LogSize() {
  std::error_code error;
  const auto size = std::filesystem::file_size(
      std::filesystem::path(platform::ExecutablePath()).parent_path() / "logs" / "vornexaapi.log",
      error);
  // A missing or unreadable log counts as size 0, so the later read starts at the top of whatever
  // file the call creates.
  return error ? 0 : size;
}

TEST_F(Operation, TracedRowWritesFourLines) {
  server_.Route("/api/IntegrationProbe/Traced", Reply::Json("[]"));
  const auto offset = LogSize();
  const auto body = Body();
  // Although "[]" gives a null record, the traced row still writes its completion line: a
  // non-object answer is not treated as a failure.
  EXPECT_EQ(Service()->Traced("", body.get()), nullptr);
  EXPECT_EQ(LogLinesSince(offset),
            (std::vector<std::string>{"Traced - Starting request",
                                      "Traced - Request prepared, executing...",
                                      "Traced - Response received with status: 200, content: []",
                                      "Traced - Successfully completed"}));
}

TEST_F(Operation, TracedRowLogsTheWholeRefusedBodyAndStops) {
  const std::string refusal(600, 'x');
  server_.Route("/api/IntegrationProbe/Traced", Reply::Json(refusal, 400));
  const auto offset = LogSize();
  const auto body = Body();
  // A 400 answer throws after the third line, so no completion line follows, and the logged
  // content holds all 600 characters.
  EXPECT_THROW(Service()->Traced("", body.get()), EOpenApiClientException);
  EXPECT_EQ(LogLinesSince(offset),
            (std::vector<std::string>{
                "Traced - Starting request", "Traced - Request prepared, executing...",
                "Traced - Response received with status: 400, content: " + refusal}));
}

TEST_F(Operation, PlainRowWritesNothing) {
  server_.Route("/api/IntegrationProbe/Plain", Reply::Json("{}"));
  const auto offset = LogSize();
  const auto body = Body();
  Service()->Plain("", body.get());
  // A row marked Trace::None adds no line for this process.
  EXPECT_TRUE(LogLinesSince(offset).empty());
}

} // namespace
} // namespace vx
