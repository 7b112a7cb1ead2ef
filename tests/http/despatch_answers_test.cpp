// What the despatch-advice answers become on their way to the host: the outbox items that carry
// no declared members, the base64 form of UBL XML, and the two inbound operations that no command
// calls.
#include "client/api_client.h"
#include "records/records.h"
#include "support/command_harness.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace vx {
namespace {

using test::CommandHarness;
using test::ExpectedReply;
using test::Reply;

// The outbox items of "OutboxDespatch_Get" declare no members; whatever the service puts in them
// must still reach the host, byte for byte as JSON, and the reply must not claim success over
// emptied items.
TEST(DespatchOutboxGet, ItemsReachTheHostWhole) {
  CommandHarness harness;
  harness.Answer(
      "/api/IntegrationGidenIrsaliye/GetDespatchAdviceOutbox",
      Reply::Json(
          R"({"exceptionMessage":"dropped","data":[{"ettn":"E1","docNo":"D1","isRead":false,)"
          R"("lines":[{"qty":1.50,"name":"\u00c7ay \"kuru\"\n"}],"extra":null,"ettn":"dup"},)"
          R"({},"x",{"nested":{"deep":[1,[2,{"a":"b"}],-0.0e+1]}}],"totalCount":2,"status":true,)"
          R"("message":"ok"})"));
  const test::CommandResult result =
      harness.Run("OutboxDespatch_Get", "tok", R"({"ettn":"E1","isDetail":true})");
  EXPECT_EQ(result.reply,
            ExpectedReply(
                "success", "GetDespatchAdviceOutbox",
                R"({"totalCount":2,"status":true,"message":"ok","data":[{"ettn":"E1","docNo":"D1",)"
                R"("isRead":false,"lines":[{"qty":1.50,"name":"Çay \"kuru\"\n"}],"extra":null,)"
                R"("ettn":"dup"},{},null,{"nested":{"deep":[1,[2,{"a":"b"}],-0.0e+1]}}]})",
                "ok"));
}

struct UblCase {
  const char* data;   // the answer's "data" as JSON
  const char* result; // "response" of the envelope
};

// A non-empty text becomes the base64 of its UTF-8 bytes in lines of 76 characters, each ended
// by CR LF, the last one too when the byte count is a multiple of 57.
const UblCase kUblCases[] = {
    {R"("<x/>")", R"({"status":true,"message":"m","data":"PHgvPg=="})"},
    {R"("\u011f")", R"({"status":true,"message":"m","data":"xJ8="})"},
    {R"("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa")",
     R"({"status":true,"message":"m","data":"YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh)"
     R"(YWFhYWFhYWFhYWFhYWFh\r\n"})"},
    {R"("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa")",
     R"({"status":true,"message":"m","data":"YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh)"
     R"(YWFhYWFhYWFhYWFhYWFh\r\nYQ=="})"},
    {R"("")", R"({"status":true,"message":"m","data":""})"},
    {"null", R"({"status":true,"message":"m","data":""})"},
};

TEST(DespatchUblXml, DataComesBackAsBase64) {
  const std::pair<const char*, const char*> commands[] = {
      {"OutboxDespatch_GetUblXml", "/api/IntegrationGidenIrsaliye/GetUblXmlOutboxDespatch"},
      {"InboxDespatch_GetUblXml", "/api/IntegrationGelenIrsaliye/GetUblXmlInboxDespatchAdvice"},
  };
  CommandHarness harness;
  for (const auto& [command, path] : commands) {
    for (const UblCase& ubl : kUblCases) {
      SCOPED_TRACE(std::string(command) + " " + ubl.data);
      harness.Answer(path, Reply::Json(std::string(R"({"data":)") + ubl.data +
                                       R"(,"message":"m","status":true})"));
      const test::CommandResult result = harness.Run(command, "tok", R"({"ettn":"E1"})");
      const char* method = command[0] == 'O' ? "GetUblXmlOutboxDespatch" : "GetUblXmlInboxDespatch";
      EXPECT_EQ(result.reply, ExpectedReply("success", method, ubl.result, "m"));
    }
  }
}

// Receipt advices and previews carry their XML or text as it came.
TEST(DespatchUblXml, OtherCommandsLeaveDataAsItCame) {
  const std::pair<const char*, const char*> commands[] = {
      {"OutboxDespatch_GetReceiptAdvice", "/api/IntegrationGidenIrsaliye/GetUblInboxReceiptAdvice"},
      {"InboxDespatch_DownloadResponse", "/api/IntegrationGelenIrsaliye/GetUblOutboxReceiptAdvice"},
      {"InboxDespatch_GetReceiptAdvice", "/api/IntegrationGelenIrsaliye/GetUblOutboxReceiptAdvice"},
      {"OutboxDespatch_Preview", "/api/IntegrationGidenIrsaliye/DespatchAdviceOutboxPreview"},
  };
  CommandHarness harness;
  for (const auto& [command, path] : commands) {
    SCOPED_TRACE(command);
    harness.Answer(path, Reply::Json(R"({"data":"<x/>","message":"m"})"));
    const test::CommandResult result = harness.Run(command, "tok", R"({"ettn":"E1"})");
    ASSERT_EQ(result.requests.size(), 1u);
    EXPECT_NE(result.reply.find(R"("response":{"message":"m","data":"<x/>"})"), std::string::npos)
        << result.reply;
  }
}

TEST(DespatchCommands, WithoutTokenSendNeitherAuthorizationNorHeader) {
  CommandHarness harness;
  harness.Answer("/api/IntegrationGidenIrsaliye/SendDespatch", Reply::Json("{}"));
  harness.Answer("/api/IntegrationGelenIrsaliye/GetALlInboxDespatchAdviceArchive",
                 Reply::Json("{}"));
  for (const char* command : {"OutboxDespatch_Send", "InboxDespatch_GetArchive"}) {
    SCOPED_TRACE(command);
    const test::CommandResult result = harness.Run(command, "", "{}");
    ASSERT_EQ(result.requests.size(), 1u);
    EXPECT_EQ(
        test::CommandHeaders(result.requests[0]),
        (test::HeaderFields{{"Content-Type", "application/json"}, {"Accept", "application/json"}}));
  }
}

// GetDespatchAdviceLines and DownloadInboxDespatchAdviceResponse belong to the inbound service
// though no command calls them; they post and parse like every other operation.
class UncalledInboundOperations : public ::testing::Test {
protected:
  UncalledInboundOperations() : client_(server_.BaseUrl()) {
    client_.GetConfig()->SetAccessToken("t");
  }

  void ExpectPosted(const char* path, const char* body) const {
    const std::vector<test::RecordedRequest> requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, path);
    EXPECT_EQ(test::CommandHeaders(requests[0]),
              (test::HeaderFields{{"Authorization", "Bearer t"},
                                  {"Header", "Bearer t"},
                                  {"Content-Type", "application/json"},
                                  {"Accept", "application/json"}}));
    EXPECT_EQ(requests[0].body, body);
  }

  test::LoopbackServer server_;
  TVornexaApiClient client_;
  const TJsonConverter converter_;
};

TEST_F(UncalledInboundOperations, DespatchAdviceLines) {
  const char* path = "/api/IntegrationGelenIrsaliye/GetDespatchAdviceLines";
  server_.Route(path, Reply::Json(R"({"data":[{"aliciKod":"A","siraNo":"1"},7],"status":true})"));
  const auto request = FromJson<TIntegrationGetByIdGelenIrsaliyeForYanitQueryRequest>(
      converter_, R"({"refNo":"R1","ettn":"E1"})");
  ASSERT_TRUE(request);
  const auto response =
      client_.GelenIrsaliyeIslemleri()->GetDespatchAdviceLines("Bearer t", request.get());
  ExpectPosted(path, R"({"ettn":"E1","refNo":"R1"})");
  ASSERT_TRUE(response);
  EXPECT_EQ(ToJson(converter_, response.get()),
            R"({"status":true,"data":[{"siraNo":"1","aliciKod":"A"},null]})");
}

TEST_F(UncalledInboundOperations, DownloadInboxDespatchAdviceResponse) {
  const char* path = "/api/IntegrationGelenIrsaliye/DownloadInboxDespatchAdviceResponse";
  server_.Route(path, Reply::Json(R"({"byteArray":"AAEC","status":true,"message":"m"})"));
  const auto request = FromJson<TIntegrtationGelenIrsaliyeYanitPdfIndirQueryRequest>(
      converter_, R"({"ettnList":["E1","E2"]})");
  ASSERT_TRUE(request);
  const auto response = client_.GelenIrsaliyeIslemleri()->DownloadInboxDespatchAdviceResponse(
      "Bearer t", request.get());
  ExpectPosted(path, R"({"ettnList":["E1","E2"]})");
  ASSERT_TRUE(response);
  EXPECT_EQ(ToJson(converter_, response.get()),
            R"({"message":"m","status":true,"byteArray":"AAEC"})");
}

} // namespace
} // namespace vx
