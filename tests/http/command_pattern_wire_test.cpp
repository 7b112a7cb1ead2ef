/*
 * Tests the wire form of the generic command path. CommandHarness runs a named command against a
 * loopback server and gives back the host's reply and the recorded requests. The tests cover how a
 * token becomes request headers, how a refused status or a failed transport becomes an error
 * envelope, what an empty base URL means, and how UBL data is returned. Each test starts with the
 * invoice outbox path answering {"status":true}, and a test may replace that answer.
 */
#include "client/settings.h"
#include "support/command_harness.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace vx::test {
namespace {

constexpr const char* kGetPath = "/api/IntegrationGidenFatura/GetInvoiceOutbox";
constexpr const char* kGetParams = R"({"ettn":"E1"})";

class CommandPatternWireTest : public ::testing::Test {
protected:
  CommandPatternWireTest() { harness_.Answer(kGetPath, Reply::Json(R"({"status":true})")); }

  CommandHarness harness_;
};

struct BearerCase {
  const char* token;
  HeaderFields headers;
};

// The dispatcher prefixes the token; the command strips every "Bearer " for "Authorization"
// while "Header" carries the bearer text as formed.
TEST_F(CommandPatternWireTest, TokenTravelsAsAuthorizationAndHeader) {
  // An empty token sends neither the Authorization nor the Header field, only the two JSON content
  // headers.
  const BearerCase cases[] = {
      {"abc",
       {{"Authorization", "Bearer abc"},
        {"Header", "Bearer abc"},
        {"Content-Type", "application/json"},
        {"Accept", "application/json"}}},
      {"Bearer abc",
       {{"Authorization", "Bearer abc"},
        {"Header", "Bearer Bearer abc"},
        {"Content-Type", "application/json"},
        {"Accept", "application/json"}}},
      {"", {{"Content-Type", "application/json"}, {"Accept", "application/json"}}},
  };
  for (const BearerCase& c : cases) {
    SCOPED_TRACE(c.token);
    const CommandResult result = harness_.Run("OutboxInvoice_Get", c.token, kGetParams);
    // When the count is wrong, the reply is printed to show what came back instead.
    ASSERT_EQ(result.requests.size(), 1u) << result.reply;
    EXPECT_EQ(CommandHeaders(result.requests[0]), c.headers);
    EXPECT_EQ(result.requests[0].body, kGetParams);
  }
}

TEST_F(CommandPatternWireTest, RefusedStatusBecomesTheErrorEnvelope) {
  // A refused status with a body reports the status and the body on CR LF separated lines. With an
  // empty body, as at 503, the Response line is left out.
  harness_.Answer(kGetPath, Reply::Json("boom", 500));
  EXPECT_EQ(harness_.Run("OutboxInvoice_Get", "t", kGetParams).reply,
            ExpectedReply("error", "GetInvoiceOutbox", std::nullopt,
                          "Request failed\r\nstatus: 500\r\nResponse: boom"));
  harness_.Answer(kGetPath, Reply::Json("", 503));
  EXPECT_EQ(
      harness_.Run("OutboxInvoice_Get", "t", kGetParams).reply,
      ExpectedReply("error", "GetInvoiceOutbox", std::nullopt, "Request failed\r\nstatus: 503"));
}

TEST_F(CommandPatternWireTest, TransportFailureIsAnErrorEnvelope) {
  // Only the envelope's start is checked, since the wording of a transport failure is not fixed
  // here.
  const std::string reply = CommandHarness::RunUnreachable("OutboxInvoice_Get", "t", kGetParams);
  EXPECT_TRUE(reply.starts_with(R"({"status":"error","method":"GetInvoiceOutbox","message":")"))
      << reply;
}

TEST_F(CommandPatternWireTest, EmptyBaseUrlMeansProduction) {
  // An empty base URL makes the call use the production URL from the environment, and the one
  // request must reach this server.
  setenv("VORNEXA_PRODUCTION_URL", harness_.Server().BaseUrl().c_str(), 1);
  EXPECT_EQ(ApiCallText("OutboxInvoice_Get", "t", kGetParams, ""),
            ExpectedReply("success", "GetInvoiceOutbox", R"({"status":true})",
                          "Invoice outbox retrieved successfully"));
  EXPECT_EQ(harness_.Server().RequestCount(), 1u);
  unsetenv("VORNEXA_PRODUCTION_URL");
  // Without the variable, the error is only expected when no production URL is otherwise
  // configured.
  if (ProductionBaseUrl().empty()) {
    EXPECT_EQ(ApiCallText("OutboxInvoice_Get", "t", kGetParams, ""),
              ExpectedReply("error", "GetInvoiceOutbox", std::nullopt, "Invalid BaseUrl"));
  }
}

TEST_F(CommandPatternWireTest, UblDataArrivesAsLineBrokenBase64Last) {
  // Worked example: 57 'a' bytes encode to 19 groups of "YWFh", which makes 76 characters. That is
  // exactly one full line, so it ends with CR LF, and data comes after status and message in the
  // response.
  const std::string data(57, 'a');
  std::string encoded;
  for (int i = 0; i < 19; ++i)
    encoded += "YWFh";
  harness_.Answer("/api/IntegrationGidenFatura/GetUblXmlOutboxInvoice",
                  Reply::Json(R"({"data":")" + data + R"(","message":"m","status":true})"));
  EXPECT_EQ(harness_.Run("OutboxInvoice_GetUblXml", "t", kGetParams).reply,
            ExpectedReply("success", "GetUblXmlOutboxInvoice",
                          R"({"status":true,"message":"m","data":")" + encoded + R"(\r\n"})", "m"));
}

} // namespace
} // namespace vx::test
