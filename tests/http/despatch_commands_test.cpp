// The thirty-three despatch-advice commands end to end: what reaches the service and the envelope
// that comes back, for every command, with the identifier checks and the blank-parameter commands.
#include "support/command_harness.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx {
namespace {

using test::ExpectedReply;
using test::TCommandHarness;
using test::TReply;

struct CommandCase {
  const char* command;
  const char* path;
  const char* method;          // envelope "method"
  const char* invalidJsonName; // the name in the invalid-JSON message
  const char* successMessage;
  const char* params;        // passes the command's checks
  const char* body;          // params as the request record writes them
  const char* fullResponse;  // kFullAnswer as the response record keeps it
  bool messageFirst = false; // the response record writes "message" before "status"
  bool blankParameters = false;
};

// An answer that touches the head members of every response record: each record keeps the ones it
// declares, in its own order, and drops the rest. JSON null under a text or byte member reads as
// an empty value that is written back; under a list or record member it leaves the member unset.
constexpr const char* kFullAnswer =
    R"({"html":"<p/>","data":null,"exceptionMessage":"X","message":"Done","status":true,)"
    R"("totalCount":3,"byteArray":null,"belgeNo":null})";

#define GIDEN "/api/IntegrationGidenIrsaliye/"
#define GELEN "/api/IntegrationGelenIrsaliye/"
#define HEAD R"({"status":true,"message":"Done","exceptionMessage":"X"})"
#define HEAD_DATA R"({"status":true,"message":"Done","exceptionMessage":"X","data":""})"
#define HEAD_TOTAL R"({"status":true,"message":"Done","exceptionMessage":"X","totalCount":3})"
#define TOTAL_HEAD R"({"totalCount":3,"status":true,"message":"Done"})"
#define DOWNLOAD                                                                                   \
  R"({"message":"Done","status":true,"byteArray":"","html":"<p/>","exceptionMessage":"X"})"

const CommandCase kCommands[] = {
    {"OutboxDespatch_Create", GIDEN "Create", "CreateDespatchAdvice", "CreateDespatchAdvice",
     "Despatch advice created successfully",
     R"({"companyIdentifier":"C1","itemDto":[{"refNo":"R1","unknown":1},5]})",
     R"({"itemDto":[{"despatchDetail":[],"refNo":"R1","isDraft":false},null],)"
     R"("companyIdentifier":"C1"})",
     HEAD},
    {"OutboxDespatch_CreateUbl", GIDEN "CreateUbl", "CreateDespatchAdviceUbl",
     "CreateDespatchAdviceUbl", "UBL Despatch advice created successfully",
     R"({"isDraft":true,"ublXml":"<x/>"})", R"({"ublXml":"<x/>","isDraft":true})",
     R"({"status":true,"message":"Done","exceptionMessage":"X","belgeNo":""})"},
    {"OutboxDespatch_GetStatus", GIDEN "GetDespatchAdviceStatus", "GetDespatchAdviceStatus",
     "GetOutboxDespatchAdviceStatus", "Despatch advice status retrieved successfully",
     R"({"companyIdentifier":"C1","ettnList":["E1"]})",
     R"({"ettnList":["E1"],"companyIdentifier":"C1"})", HEAD},
    {"OutboxDespatch_Download", GIDEN "PreviewDespatchAdvice", "DownloadDespatchAdviceOutbox",
     "DownloadDespatchAdviceOutbox", "Despatch advice preview generated successfully",
     R"({"fileType":"PDF","refNo":"R1"})", R"({"refNo":"R1","fileType":"PDF"})", HEAD_DATA},
    {"OutboxDespatch_Get", GIDEN "GetDespatchAdviceOutbox", "GetDespatchAdviceOutbox",
     "GetDespatchAdviceOutbox", "Despatch advice outbox retrieved successfully",
     R"({"ettn":"E1","refNo":"R1","isDetail":true})",
     R"({"refNo":"R1","ettn":"E1","isDetail":true})", TOTAL_HEAD},
    {"OutboxDespatch_GetUblXml", GIDEN "GetUblXmlOutboxDespatch", "GetUblXmlOutboxDespatch",
     "GetUblXmlOutboxDespatch", "Outbox despatch advice UBL XML retrieved successfully",
     R"({"refNo":"R1","ettn":"E1"})", R"({"ettn":"E1"})", HEAD_DATA},
    {"OutboxDespatch_Preview", GIDEN "DespatchAdviceOutboxPreview", "DespatchAdviceOutboxPreview",
     "DespatchAdviceOutboxPreview", "Despatch advice preview generated successfully",
     R"({"itemDto":{"isDraft":true},"isDefaultXslt":false})",
     R"({"itemDto":{"despatchDetail":[],"isDraft":true},"isDefaultXslt":false})", HEAD_DATA},
    {"OutboxDespatch_GetFilter", GIDEN "GetOutboxDespatchAdviceFilter",
     "GetOutboxDespatchAdviceFilter", "GetOutboxDespatchAdviceFilter",
     "Outbox despatch advice filter retrieved successfully",
     R"({"pageSize":10,"refNoList":["R1"],"despatchType":["SEVK"]})",
     R"({"despatchType":["SEVK"],"refNoList":["R1"],"pageSize":10})", HEAD_TOTAL},
    {"OutboxDespatch_SendMail", GIDEN "SendMailDespatchAdvice", "SendMailDespatchAdvice",
     "SendMailDespatchAdvice", "Despatch advice email sent successfully",
     R"({"isSendXml":true,"sendMailList":[{"refNo":"R1"}]})",
     R"({"sendMailList":[{"refNo":"R1","mailList":[]}],"isSendXml":true})",
     R"({"totalCount":3,"status":true,"message":"Done","exceptionMessage":"X"})"},
    {"OutboxDespatch_Delete", GIDEN "DeleteDespatchAdvice", "DeleteDespatchAdvice",
     "DeleteDespatchAdvice", "Despatch advice deleted successfully", R"({"refNo":["R1","R2"]})",
     R"({"refNo":["R1","R2"]})", HEAD},
    {"OutboxDespatch_GetNewResponse", GIDEN "GetAllNewOutboxDespatchAdviceResponse",
     "GetAllNewOutboxDespatchAdviceResponse", "GetAllNewOutboxDespatchAdviceResponse",
     "New outbox despatch advice responses retrieved successfully",
     R"({"pageSize":5,"refNoList":[]})", R"({"refNoList":[],"pageSize":5})", HEAD_TOTAL, false,
     true},
    {"OutboxDespatch_MarkReadResponse", GIDEN "IsMarkReadDespatchAdviceResponse",
     "IsMarkReadDespatchAdviceResponse", "IsMarkReadDespatchAdviceResponse",
     "Despatch advice response marked as read successfully", R"({"isRead":true,"ettnList":["E1"]})",
     R"({"ettnList":["E1"],"isRead":true})", HEAD},
    {"OutboxDespatch_Send", GIDEN "SendDespatch", "SendDespatch", "SendDespatch",
     "Despatch sent successfully", R"({"refNoList":["R1"]})", R"({"refNoList":["R1"]})", HEAD},
    {"OutboxDespatch_DownloadResponse", GIDEN "DownloadOutboxDespatchAdviceResponse",
     "DownloadOutboxDespatchAdviceResponse", "DownloadOutboxDespatchAdviceResponse",
     "Outbox despatch advice response downloaded successfully", R"({"ettnList":["E1","E2"]})",
     R"({"ettnList":["E1","E2"]})", DOWNLOAD, true},
    {"OutboxDespatch_GetReceiptAdvice", GIDEN "GetUblInboxReceiptAdvice",
     "GetUblInboxReceiptAdvice", "GetUblInboxReceiptAdvice",
     "UBL inbox receipt advice retrieved successfully", R"({"ettn":"E1"})", R"({"ettn":"E1"})",
     HEAD_DATA},
    {"OutboxDespatch_GetLogs", GIDEN "GetLogs", "GetLogs", "GetLogs", "Logs retrieved successfully",
     R"({"companyIdentifier":"C1","ettn":"E1"})", R"({"ettn":"E1","companyIdentifier":"C1"})",
     HEAD},

    {"InboxDespatch_GetUblXml", GELEN "GetUblXmlInboxDespatchAdvice", "GetUblXmlInboxDespatch",
     "GetUblXmlInboxDespatch", "Despatch advice UBL XML retrieved successfully", R"({"ettn":"E1"})",
     R"({"ettn":"E1"})", HEAD_DATA},
    {"InboxDespatch_GetNew", GELEN "GetAllNewDespatchAdviceInbox", "GetAllNewDespatchAdviceInbox",
     "GetAllNewInboxDespatchAdvice", "Inbox despatch advice retrieved successfully",
     R"({"pageCount":2,"isDetail":true})", R"({"isDetail":true,"pageCount":2})", TOTAL_HEAD, false,
     true},
    {"InboxDespatch_GetFiltered", GELEN "GetInboxDespatchAdviceFilter",
     "GetInboxDespatchAdviceFilter", "GetInboxDespatchAdviceFilter",
     "Inbox despatch advice filter retrieved successfully", R"({"refNoList":["R1"],"docNo":"D1"})",
     R"({"docNo":"D1"})", TOTAL_HEAD},
    {"InboxDespatch_Download", GELEN "PreviewDespatchAdviceInbox", "DownloadDespatchAdviceInbox",
     "DownloadDespatchAdviceInbox", "Inbox despatch advice preview generated successfully",
     R"({"ettn":null,"refNo":"R1"})", R"({"ettn":"","refNo":"R1"})", HEAD_DATA},
    {"InboxDespatch_SendResponse", GELEN "SendDespatchAdviceResponse", "SendDespatchAdviceResponse",
     "ReplyToInboxDespatchAdvice", "Despatch advice response sent successfully",
     R"({"despatchLines":[{}],"despatchEttn":"E1","despathLines":[{"productName":"P","index":"1"}]})",
     R"({"despatchEttn":"E1","despathLines":[{"index":"1","productName":"P"}]})", HEAD},
    {"InboxDespatch_AcceptAll", GELEN "AcceptAll", "AcceptAllDespatchAdvice",
     "AcceptAllDespatchAdvice", "All despatch advice accepted successfully",
     R"({"isAccepted":true})", R"({"ettn":"","isAccepted":true})", HEAD},
    {"InboxDespatch_RejectAll", GELEN "RejectAll", "RejectAllDespatchAdvice",
     "RejectAllDespatchAdvice", "All despatch advice rejected successfully",
     R"({"isAccepted":false,"ettn":"E1"})", R"({"ettn":"E1","isAccepted":false})", HEAD},
    {"InboxDespatch_GetDetail", GELEN "GetInboxDespatchDetail", "GetDetail", "GetDetail",
     "Inbox despatch detail retrieved successfully", R"({"ettn":"E1"})", R"({"ettn":"E1"})", HEAD},
    {"InboxDespatch_GetStatus", GELEN "GetDespatchAdviceStatus", "GetDespatchAdviceStatus",
     "GetDespatchAdviceStatus", "Despatch advice status retrieved successfully", "{}", "{}", HEAD},
    {"InboxDespatch_MarkRead", GELEN "IsMarkReadDespatchAdvice", "IsMarkReadDespatchAdvice",
     "IsMarkReadDespatchAdvice", "Despatch advice marked as read successfully",
     R"({"ettnList":["E1"],"isRead":true})", R"({"ettnList":["E1"],"isRead":true})", HEAD},
    {"InboxDespatch_GetLines", GELEN "GetInboxDespatchDetail", "GetLines", "GetLines",
     "Inbox despatch lines retrieved successfully", R"({"ettn":"E1"})", R"({"ettn":"E1"})", HEAD},
    {"InboxDespatch_DownloadAdvice", GELEN "DownloadInboxDespatchAdvice",
     "DownloadInboxDespatchAdvice", "DownloadInboxDespatchAdvice",
     "Inbox despatch advice downloaded successfully",
     R"({"companyIdentifier":"C1","ettnList":["E1"],"isDefaultXslt":true})",
     R"({"ettnList":["E1"],"isDefaultXslt":true,"companyIdentifier":"C1"})", DOWNLOAD, true},
    {"InboxDespatch_DownloadResponse", GELEN "GetUblOutboxReceiptAdvice", "DownloadResponse",
     "DownloadResponse", "Inbox despatch response downloaded successfully", R"({"ettn":"E1"})",
     R"({"ettn":"E1"})", HEAD_DATA},
    {"InboxDespatch_GetArchive", GELEN "GetALlInboxDespatchAdviceArchive", "GetArchive",
     "GetArchive", "Inbox despatch archive retrieved successfully",
     R"({"pageSize":3,"isTransfer":true})", R"({"isTransfer":true,"pageSize":3})", HEAD_TOTAL,
     false, true},
    {"InboxDespatch_GetReceiptAdvice", GELEN "GetUblOutboxReceiptAdvice", "GetReceiptAdvice",
     "GetReceiptAdvice", "Inbox despatch receipt advice retrieved successfully", R"({"ettn":"E2"})",
     R"({"ettn":"E2"})", HEAD_DATA},
    {"InboxDespatch_GetLogs", GELEN "GetLogs", "GetLogs", "GetLogs",
     "Inbox despatch logs retrieved successfully", R"({"ettn":"E1"})", R"({"ettn":"E1"})", HEAD},
    {"InboxDespatch_CreateReceiptAdvice", GELEN "CreateReceiptAdviceUbl", "CreateReceiptAdviceUbl",
     "CreateReceiptAdviceUbl", "Receipt advice UBL created successfully",
     R"({"companyIdentifier":"C1"})", R"({"ublXml":"","companyIdentifier":"C1"})", HEAD},
};

#undef GIDEN
#undef GELEN
#undef HEAD
#undef HEAD_DATA
#undef HEAD_TOTAL
#undef TOTAL_HEAD
#undef DOWNLOAD

void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.command;
}

const CommandCase& Find(std::string_view command) {
  for (const CommandCase& c : kCommands) {
    if (c.command == command)
      return c;
  }
  ADD_FAILURE() << "no such command in the table: " << command;
  return kCommands[0];
}

std::string InvalidJson(const CommandCase& command) {
  return ExpectedReply("error", command.method, std::nullopt,
                       std::string("Invalid JSON data for ") + command.invalidJsonName +
                           " or deserialization failed.");
}

class DespatchCommandTest : public ::testing::TestWithParam<CommandCase> {
protected:
  const CommandCase& Case() const { return GetParam(); }

  std::string Run(TReply answer, std::string_view token = "tok") {
    harness_.Answer(Case().path, std::move(answer));
    result_ = harness_.Run(Case().command, token, Case().params);
    return result_.reply;
  }

  std::string Error(std::string_view message) const {
    return ExpectedReply("error", Case().method, std::nullopt, message);
  }

  TCommandHarness harness_;
  test::TCommandResult result_;
};

TEST_P(DespatchCommandTest, PostsTheRequestRecordToItsPath) {
  // The token loses every "Bearer "; "Header" carries the bearer text as the host gave it.
  Run(TReply::Json("{}"), "ab Bearer cd");
  ASSERT_EQ(result_.requests.size(), 1u);
  const test::TRecordedRequest& request = result_.requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, Case().path);
  EXPECT_EQ(test::CommandHeaders(request), (test::THeaders{{"Authorization", "Bearer ab cd"},
                                                           {"Header", "Bearer ab Bearer cd"},
                                                           {"Content-Type", "application/json"},
                                                           {"Accept", "application/json"}}));
  EXPECT_EQ(request.body, Case().body);
}

TEST_P(DespatchCommandTest, AnswerWithoutStatusGetsTheSuccessMessage) {
  EXPECT_EQ(Run(TReply::Json(R"({"unknownMember":[1,2]})")),
            ExpectedReply("success", Case().method, "{}", Case().successMessage));
}

TEST_P(DespatchCommandTest, AnswerReachesTheHostAsItsResponseRecordKeepsIt) {
  EXPECT_EQ(Run(TReply::Json(kFullAnswer)),
            ExpectedReply("success", Case().method, Case().fullResponse, "Done"));
}

TEST_P(DespatchCommandTest, AnswerWithFalseStatusIsAnErrorThatKeepsTheAnswer) {
  const char* response = Case().messageFirst ? R"({"message":"Denied","status":false})"
                                             : R"({"status":false,"message":"Denied"})";
  EXPECT_EQ(Run(TReply::Json(R"({"extra":1,"message":"Denied","status":false})")),
            ExpectedReply("error", Case().method, response, "Denied"));
}

TEST_P(DespatchCommandTest, RefusedStatusGivesRequestFailed) {
  EXPECT_EQ(Run(TReply::Json(R"({"error":"boom"})", 500)),
            Error("Request failed\r\nstatus: 500\r\nResponse: {\"error\":\"boom\"}"));
  EXPECT_EQ(Run(TReply::Json("", 404)), Error("Request failed\r\nstatus: 404"));
}

TEST_P(DespatchCommandTest, EmptyAnswerIsNullOrInvalid) {
  EXPECT_EQ(Run(TReply::Json("")), Error("API response is null or invalid"));
}

TEST_P(DespatchCommandTest, UnreadableParametersNameTheCommandAndSendNothing) {
  std::vector<std::string> params = {"[]", "{", "null", "\"text\"", "[{}]"};
  if (!Case().blankParameters)
    params.insert(params.end(), {"", " \r\n\t"});
  harness_.Answer(Case().path, TReply::Json("{}"));
  for (const std::string& p : params) {
    SCOPED_TRACE(p);
    const test::TCommandResult result = harness_.Run(Case().command, "tok", p);
    EXPECT_EQ(result.reply, InvalidJson(Case()));
    EXPECT_TRUE(result.requests.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(AllDespatchCommands, DespatchCommandTest, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.command); });

// Whole names are matched case-sensitively; the two inbound operations that no command calls
// have no command of their own either.
TEST(DespatchCommandNames, NearMissesAreNotCommands) {
  TCommandHarness harness;
  for (const char* name : {"OutboxDespatch_get", "InboxDespatch_getNew", "InboxDespatch_GetNew ",
                           "OutboxDespatch_GetFiltered", "InboxDespatch_GetDespatchAdviceLines",
                           "InboxDespatch_DownloadInboxDespatchAdviceResponse", "InboxDespatch_"}) {
    SCOPED_TRACE(name);
    const test::TCommandResult result = harness.Run(name, "tok", "{}");
    EXPECT_EQ(result.reply,
              std::string(R"({"status":"error","message":"Method implementation not found: )") +
                  name + "\"}");
    EXPECT_TRUE(result.requests.empty());
  }
}

struct CheckCase {
  const char* command;
  const char* params;
  const char* failure; // the check's message; nullptr when the request passes and is sent
  const char* body;    // what is sent when it passes
};

// The checks look at values: null, empty texts and empty arrays count as missing, a list holding
// one empty string counts as given. Commands whose requests look alike but have no check send.
const CheckCase kChecks[] = {
    {"OutboxDespatch_GetStatus", "{}", "EttnList or RefNoList must be provided", nullptr},
    {"OutboxDespatch_GetStatus", R"({"ettnList":[],"refNoList":[]})",
     "EttnList or RefNoList must be provided", nullptr},
    {"OutboxDespatch_GetStatus", R"({"ettnList":null,"refNoList":"R1"})",
     "EttnList or RefNoList must be provided", nullptr},
    {"OutboxDespatch_GetStatus", R"({"ettnList":[""]})", nullptr, R"({"ettnList":[""]})"},
    {"OutboxDespatch_GetStatus", R"({"ettnList":[],"refNoList":["R1"]})", nullptr,
     R"({"ettnList":[],"refNoList":["R1"]})"},

    {"OutboxDespatch_Download", R"({"ettn":"","fileType":"PDF"})",
     "Ettn or RefNo field is required", nullptr},
    {"OutboxDespatch_Download", R"({"ettn":null,"refNo":null})", "Ettn or RefNo field is required",
     nullptr},
    {"OutboxDespatch_Download", R"({"refNo":"R1"})", nullptr, R"({"refNo":"R1"})"},
    {"OutboxDespatch_Get", "{}", "Ettn or RefNo field is required", nullptr},
    {"OutboxDespatch_Get", R"({"ettn":"","refNo":""})", "Ettn or RefNo field is required", nullptr},
    {"OutboxDespatch_Get", R"({"ettn":"E1","refNo":""})", nullptr, R"({"refNo":"","ettn":"E1"})"},
    {"InboxDespatch_Download", R"({"fileType":"PDF"})", "Ettn or RefNo field is required", nullptr},
    {"InboxDespatch_Download", R"({"ettn":""})", "Ettn or RefNo field is required", nullptr},
    {"InboxDespatch_Download", R"({"ettn":null,"refNo":null})", "Ettn or RefNo field is required",
     nullptr},
    {"InboxDespatch_Download", R"({"refNo":"R1"})", nullptr, R"({"refNo":"R1"})"},

    // The outbound UBL XML request has no reference number: "refNo" is no alternative.
    {"OutboxDespatch_GetUblXml", "{}", "Ettn field is required", nullptr},
    {"OutboxDespatch_GetUblXml", R"({"refNo":"R1"})", "Ettn field is required", nullptr},
    {"OutboxDespatch_GetUblXml", R"({"ettn":null})", "Ettn field is required", nullptr},
    {"OutboxDespatch_GetUblXml", R"({"ettn":" "})", nullptr, R"({"ettn":" "})"},
    {"InboxDespatch_GetUblXml", R"({"companyIdentifier":"C1"})", "Ettn field is required", nullptr},
    {"InboxDespatch_GetUblXml", R"({"ettn":""})", "Ettn field is required", nullptr},
    {"InboxDespatch_GetUblXml", R"({"ettn":"E1"})", nullptr, R"({"ettn":"E1"})"},

    {"InboxDespatch_GetStatus", R"({"ettnList":[]})", nullptr, R"({"ettnList":[]})"},
    {"OutboxDespatch_Send", "{}", nullptr, "{}"},
    {"OutboxDespatch_DownloadResponse", R"({"ettnList":[]})", nullptr, R"({"ettnList":[]})"},
    {"InboxDespatch_DownloadAdvice", "{}", nullptr, "{}"},
    {"InboxDespatch_AcceptAll", "{}", nullptr, R"({"ettn":""})"},
    {"InboxDespatch_RejectAll", "{}", nullptr, R"({"ettn":""})"},
    {"InboxDespatch_GetReceiptAdvice", "{}", nullptr, "{}"},
};

TEST(DespatchIdentifierChecks, RefuseMissingIdentifiersBeforeSending) {
  TCommandHarness harness;
  for (const CheckCase& check : kChecks) {
    SCOPED_TRACE(std::string(check.command) + " " + check.params);
    const CommandCase& command = Find(check.command);
    harness.Answer(command.path, TReply::Json("{}"));
    const test::TCommandResult result = harness.Run(check.command, "tok", check.params);
    if (check.failure) {
      EXPECT_EQ(result.reply, ExpectedReply("error", command.method, std::nullopt, check.failure));
      EXPECT_TRUE(result.requests.empty());
    } else {
      EXPECT_EQ(result.reply,
                ExpectedReply("success", command.method, "{}", command.successMessage));
      ASSERT_EQ(result.requests.size(), 1u);
      EXPECT_EQ(result.requests[0].body, check.body);
    }
  }
}

// The three blank-parameter commands post "{}" for text that trims to nothing; everything else,
// "null" and arrays included, is parsed as it stands.
TEST(DespatchBlankParameters, BlankTextPostsAnEmptyObject) {
  TCommandHarness harness;
  for (const char* name :
       {"OutboxDespatch_GetNewResponse", "InboxDespatch_GetNew", "InboxDespatch_GetArchive"}) {
    const CommandCase& command = Find(name);
    harness.Answer(command.path, TReply::Json("{}"));
    for (const char* params : {"", "   ", "\r\n", "\t \x01\x1f"}) {
      SCOPED_TRACE(std::string(name) + " [" + params + "]");
      const test::TCommandResult result = harness.Run(name, "tok", params);
      EXPECT_EQ(result.reply,
                ExpectedReply("success", command.method, "{}", command.successMessage));
      ASSERT_EQ(result.requests.size(), 1u);
      EXPECT_EQ(result.requests[0].body, "{}");
    }
    for (const char* params : {"null", "[]", " x "}) {
      SCOPED_TRACE(std::string(name) + " [" + params + "]");
      const test::TCommandResult result = harness.Run(name, "tok", params);
      EXPECT_EQ(result.reply, InvalidJson(command));
      EXPECT_TRUE(result.requests.empty());
    }
  }
}

// The two pairs that share one operation post the same request and return the same answer; only
// the envelope's "method" and success message tell them apart.
TEST(DespatchSharedOperations, PairsPostAlikeAndDifferOnlyInTheirNames) {
  const std::pair<const char*, const char*> pairs[] = {
      {"InboxDespatch_GetDetail", "InboxDespatch_GetLines"},
      {"InboxDespatch_DownloadResponse", "InboxDespatch_GetReceiptAdvice"},
  };
  const char* answers[] = {
      R"({"data":{"despatchInfo":{"ettn":"E1","docNo":"D1"},"note":["n"]},"exceptionMessage":"")"
      R"(,"status":true})",
      R"({"status":true,"data":"<ReceiptAdvice/>"})",
  };
  const char* responses[] = {
      R"({"status":true,"exceptionMessage":"","data":{"despatchInfo":{"ettn":"E1","docNo":"D1"},)"
      R"("note":["n"]}})",
      R"({"status":true,"data":"<ReceiptAdvice/>"})",
  };
  for (std::size_t i = 0; i < 2; ++i) {
    const auto [first, second] = pairs[i];
    SCOPED_TRACE(first);
    TCommandHarness harness;
    harness.Answer(Find(first).path, TReply::Json(answers[i]));
    const char* params = R"({"companyIdentifier":"C1","ettn":"E1"})";
    const test::TCommandResult a = harness.Run(first, "tok", params);
    const test::TCommandResult b = harness.Run(second, "tok", params);
    ASSERT_EQ(a.requests.size(), 1u);
    ASSERT_EQ(b.requests.size(), 1u);
    EXPECT_EQ(a.requests[0].target, b.requests[0].target);
    EXPECT_EQ(a.requests[0].body, R"({"ettn":"E1","companyIdentifier":"C1"})");
    EXPECT_EQ(b.requests[0].body, a.requests[0].body);
    EXPECT_EQ(a.reply, ExpectedReply("success", Find(first).method, responses[i],
                                     Find(first).successMessage));
    EXPECT_EQ(b.reply, ExpectedReply("success", Find(second).method, responses[i],
                                     Find(second).successMessage));
  }
}

} // namespace
} // namespace vx
