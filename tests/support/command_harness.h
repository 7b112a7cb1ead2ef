#pragma once
// CommandHarness: runs generic commands end to end (HandleApiCall) against an in-process
// loopback server and hands back the reply together with what reached the server.
//
//   vx::test::CommandHarness harness;
//   harness.Answer("/api/IntegrationGidenFatura/Create", vx::test::Reply::Json("{}"));
//   auto result = harness.Run("OutboxInvoice_Create", "token", R"({"companyIdentifier":"1"})");
//   result.reply;                                  // the envelope text
//   result.requests;                               // the requests of this call, in order
//   vx::test::CommandHeaders(result.requests[0]);  // "Authorization", "Header", ... as received
//
// Every Run sees only the requests that arrived during that call, so one harness serves a whole
// table of cases.
#include "handlers/dispatcher.h"
#include "support/loopback_server.h"
#include "support/reply_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::test {

struct CommandResult {
  std::string reply;                     // what HandleApiCall answered
  std::vector<RecordedRequest> requests; // what reached the server during the call, in order
};

class CommandHarness {
public:
  // Answers every request to path with reply (replacing an earlier answer for that path).
  CommandHarness& Answer(std::string path, Reply reply);

  // Runs the command with the host's token and parameters against the server.
  CommandResult Run(std::string_view command, std::string_view token, std::string_view params) {
    const std::size_t before = server_.RequestCount();
    std::string reply = ApiCallText(command, token, params, server_.BaseUrl());
    return Collect(std::move(reply), before);
  }

  // Runs the command against a base URL where nothing listens: the transport fails.
  static std::string RunUnreachable(std::string_view command, std::string_view token,
                                    std::string_view params) {
    const UnreachableEndpoint nowhere;
    return ApiCallText(command, token, params, nowhere.BaseUrl());
  }

  LoopbackServer& Server() { return server_; }

private:
  CommandResult Collect(std::string reply, std::size_t before) const;

  LoopbackServer server_;
};

// The headers that the service-operation pattern sets ("Authorization", "Header",
// "Content-Type", "Accept"), as received and in the order received; the HTTP client's own
// headers are left out.
HeaderFields CommandHeaders(const RecordedRequest& request);

// The compact envelope text {"status","method"[,"response"],"message"} with message escaped as
// a JSON string; responseJson is inserted as given.
std::string ExpectedReply(std::string_view status, std::string_view method,
                          std::optional<std::string_view> responseJson, std::string_view message);

// text as a JSON string literal (RFC 8259 escaping, quotes included).
std::string JsonQuote(std::string_view text);

} // namespace vx::test
