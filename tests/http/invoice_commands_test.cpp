// The thirty invoice commands end to end: what reaches the service and the envelope that comes
// back, for every command, plus the identifier checks and the blank-parameter commands.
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
  bool messageFirst = false; // the answer record writes "message" before "status"
  bool blankParameters = false;
};

#define GIDEN "/api/IntegrationGidenFatura/"
#define GELEN "/api/IntegrationGelenFatura/"

const CommandCase kCommands[] = {
    {"OutboxInvoice_Create", GIDEN "Create", "CreateInvoice", "CreateInvoice",
     "Invoice created successfully", R"({"companyIdentifier":"C1","itemDto":[{"ettn":"E1"}]})",
     R"({"itemDto":[{"profile":"","invoiceType":"","ettn":"E1","currencyCode":"","isDraft":false,)"
     R"("invoiceDetail":[],"isCalculateByApi":false}],"companyIdentifier":"C1"})"},
    {"OutboxInvoice_CreateUbl", GIDEN "CreateUbl", "CreateInvoiceUbl", "CreateInvoiceUbl",
     "UBL Invoice created successfully", R"({"refNo":"R1","isDraft":true})",
     R"({"ublXml":"","refNo":"R1","isDraft":true})"},
    {"OutboxInvoice_GetStatus", GIDEN "GetOutboxInvoiceStatus", "GetOutboxInvoiceStatus",
     "GetOutboxInvoiceStatus", "Invoice status retrieved successfully",
     R"({"refNoList":["R1"],"ettnList":["E1",null]})",
     R"({"ettnList":["E1",""],"refNoList":["R1"]})"},
    {"OutboxInvoice_Download", GIDEN "PreviewInvoiceWithFileType", "DownloadInvoiceOutbox",
     "DownloadInvoiceOutbox", "Invoice preview generated successfully",
     R"({"fileType":"PDF","ettn":"E1"})", R"({"ettn":"E1","fileType":"PDF"})"},
    {"OutboxInvoice_Get", GIDEN "GetInvoiceOutbox", "GetInvoiceOutbox", "GetInvoiceOutbox",
     "Invoice outbox retrieved successfully", R"({"isDetail":true,"refNo":"R1"})",
     R"({"refNo":"R1","isDetail":true})"},
    {"OutboxInvoice_GetFiltered", GIDEN "GetOutboxInvoiceFilter", "GetOutboxInvoiceFilter",
     "GetOutboxInvoiceFilter", "Invoice filter retrieved successfully",
     R"({"pageSize":10,"startDate":"2024-01-02T03:04:05Z","profile":[]})",
     R"({"profile":[],"startDate":"2024-01-02T03:04:05.000Z","pageSize":10})"},
    {"OutboxInvoice_Cancel", GIDEN "CancelInvoice", "CancelInvoice", "CancelInvoice",
     "Invoice cancelled successfully", R"({"ettnList":["E1","E2"]})",
     R"({"ettnList":["E1","E2"]})"},
    {"OutboxInvoice_GetUblXml", GIDEN "GetUblXmlOutboxInvoice", "GetUblXmlOutboxInvoice",
     "GetUblXmlOutboxInvoice", "Outbox invoice UBL XML retrieved successfully", R"({"ettn":"E1"})",
     R"({"ettn":"E1"})"},
    {"OutboxInvoice_CreateEFis", GIDEN "CreateEFisDocument", "CreateEFisDocument",
     "CreateEFisDocument", "E-Fis document created successfully", R"({"itemDto":[{}]})",
     R"({"itemDto":[{"profile":"","invoiceType":"","ettn":"","currencyCode":"","isDraft":false,)"
     R"("invoiceDetail":[],"isCalculateByApi":false}]})"},
    {"OutboxInvoice_Preview", GIDEN "OutboxInvoicePreview", "OutboxInvoicePreview",
     "OutboxInvoicePreview", "Outbox invoice preview generated successfully",
     R"({"isDefaultXslt":true,"itemDto":[]})", R"({"isDefaultXslt":true})"},
    {"OutboxInvoice_PreviewSimple", GIDEN "PreviewInvoice", "PreviewInvoice", "PreviewInvoice",
     "Invoice preview generated successfully", R"({"ettn":"E1"})",
     R"({"ettn":"E1","isDefaultXslt":false})"},
    {"OutboxInvoice_DownloadFile", GIDEN "DownloadOutboxInvoice", "DownloadOutboxInvoice",
     "DownloadOutboxInvoice", "Outbox invoice downloaded successfully", R"({"ettnList":["E1"]})",
     R"({"ettnList":["E1"]})", true},
    {"OutboxInvoice_SendMail", GIDEN "SendMailInvoice", "SendMailInvoice", "SendMailInvoice",
     "Invoice email sent successfully", R"({"sendMailList":[{"ettn":"E1"},7]})",
     R"({"sendMailList":[{"ettn":"E1","mailList":[]},null],"isSendPdf":false,"isSendXml":false})"},
    {"OutboxInvoice_Delete", GIDEN "DeleteInvoice", "DeleteInvoice", "DeleteInvoice",
     "Invoice deleted successfully", "{}", R"({"refNo":[]})"},
    {"OutboxInvoice_Send", GIDEN "SendInvoice", "SendInvoice", "SendInvoice",
     "Invoice sent successfully", R"({"refNoList":["R1"]})", R"({"refNoList":["R1"]})"},
    {"OutboxInvoice_Calculate", GIDEN "CalculateInvoiceTotal", "CalculateInvoiceTotal",
     "CalculateInvoiceTotal", "Invoice total calculated successfully",
     R"({"invoiceDetail":[{"productName":"P"}]})",
     R"({"invoiceDetail":[{"productName":"P","quantity":0,"unitCode":"","unitPrice":0}]})"},
    {"OutboxInvoice_Transfer", GIDEN "TransferInvoice", "TransferInvoice", "TransferInvoice",
     "Invoice transferred successfully", "{}", R"({"ublXml":"","refNo":""})"},
    {"OutboxInvoice_ConvertToDraft", GIDEN "OutboxInboxToDraftInvoice", "OutboxInboxToDraftInvoice",
     "OutboxInboxToDraftInvoice", "Invoice converted to draft successfully",
     R"({"addRefNo":false,"ettn":"E1"})", R"({"ettn":"E1","addRefNo":false})"},
    {"OutboxInvoice_GetLogs", GIDEN "GetLogs", "GetLogs", "GetLogs", "Logs retrieved successfully",
     R"({"ettn":"E1"})", R"({"ettn":"E1"})"},

    {"InboxInvoice_GetUblXml", GELEN "GetUblXmlInboxInvoice", "GetUblXmlInboxInvoice",
     "GetUblXmlInboxInvoice", "Invoice UBL XML retrieved successfully", R"({"ettn":"E1"})",
     R"({"ettn":"E1"})"},
    {"InboxInvoice_GetNew", GELEN "GetAllNewInboxInvoice", "GetAllNewInboxInvoice",
     "GetAllNewInboxInvoice", "Inbox invoices retrieved successfully", R"({"pageCount":"2"})",
     R"({"pageCount":0})", false, true},
    {"InboxInvoice_GetFiltered", GELEN "GetInboxInvoiceFilter", "GetInboxInvoiceFilter",
     "GetInboxInvoiceFilter", "Inbox invoice filter retrieved successfully",
     R"({"refNoList":["R1"],"isRead":false})", R"({"isRead":false,"refNoList":["R1"]})"},
    {"InboxInvoice_GetDetail", GELEN "GetInboxInvoiceDetail", "GetInboxInvoiceDetail",
     "GetInboxInvoiceDetail", "Inbox invoice detail retrieved successfully", R"({"ettn":null})",
     R"({"ettn":""})"},
    {"InboxInvoice_Download", GELEN "PreviewInvoice", "DownloadInvoiceInbox",
     "DownloadInvoiceInbox", "Inbox invoice preview generated successfully",
     R"({"ettn":"","refNo":"R1"})", R"({"ettn":"","refNo":"R1"})"},
    {"InboxInvoice_SendResponse", GELEN "SendInvoiceResponse", "SendInvoiceResponse",
     "ReplyToInboxInvoice", "Invoice response sent successfully", R"({"status":true,"ettn":"E1"})",
     R"({"ettn":"E1","status":true})"},
    {"InboxInvoice_GetArchive", GELEN "GetAllArchiveInboxInvoice", "GetAllArchiveInboxInvoice",
     "GetAllArchiveInboxInvoice", "Archive inbox invoices retrieved successfully",
     R"({"isTransfer":true})", R"({"isTransfer":true})", false, true},
    {"InboxInvoice_MarkRead", GELEN "IsMarkReadInvoice", "IsMarkReadInvoice", "IsMarkReadInvoice",
     "Invoice marked as read successfully", R"({"ettnList":["E1"],"isRead":true})",
     R"({"ettnList":["E1"],"isRead":true})"},
    {"InboxInvoice_GetStatus", GELEN "GetInboxInvoiceStatus", "GetInboxInvoiceStatus",
     "GetInboxInvoiceStatus", "Invoice status retrieved successfully", "{}", "{}"},
    {"InboxInvoice_Transfer", GELEN "TransferInvoice", "TransferInvoice", "TransferInvoice",
     "Invoice transferred successfully", R"({"companyIdentifier":"C1"})",
     R"({"ublXml":"","refNo":"","companyIdentifier":"C1"})"},
    {"InboxInvoice_GetLogs", GELEN "GetLogs", "GetLogs", "GetLogs", "Logs retrieved successfully",
     R"({"ettn":"E1"})", R"({"ettn":"E1"})"},
};

#undef GIDEN
#undef GELEN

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

class InvoiceCommandTest : public ::testing::TestWithParam<CommandCase> {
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

TEST_P(InvoiceCommandTest, PostsTheRequestRecordWithTheBearerHeaders) {
  // Every "Bearer " is stripped for the token; "Header" carries the bearer text as received.
  Run(TReply::Json("{}"), "tok Bearer en");
  ASSERT_EQ(result_.requests.size(), 1u);
  const test::TRecordedRequest& request = result_.requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, Case().path);
  EXPECT_EQ(test::CommandHeaders(request), (test::THeaders{{"Authorization", "Bearer tok en"},
                                                           {"Header", "Bearer tok Bearer en"},
                                                           {"Content-Type", "application/json"},
                                                           {"Accept", "application/json"}}));
  EXPECT_EQ(request.body, Case().body);
}

TEST_P(InvoiceCommandTest, WithoutTokenSendsNeitherAuthorizationNorHeader) {
  Run(TReply::Json("{}"), "");
  ASSERT_EQ(result_.requests.size(), 1u);
  EXPECT_EQ(test::CommandHeaders(result_.requests[0]),
            (test::THeaders{{"Content-Type", "application/json"}, {"Accept", "application/json"}}));
}

TEST_P(InvoiceCommandTest, AnswerWithoutStatusGetsTheSuccessMessage) {
  // Members the answer record does not declare are dropped on the way to the host.
  EXPECT_EQ(Run(TReply::Json(R"({"unknownMember":[1,2],"Status":"odd"})")),
            ExpectedReply("success", Case().method, "{}", Case().successMessage));
}

TEST_P(InvoiceCommandTest, AnswerWithFalseStatusGivesTheServiceMessage) {
  const char* response = Case().messageFirst ? R"({"message":"Denied","status":false})"
                                             : R"({"status":false,"message":"Denied"})";
  EXPECT_EQ(Run(TReply::Json(R"({"extra":1,"message":"Denied","status":false})")),
            ExpectedReply("error", Case().method, response, "Denied"));
}

TEST_P(InvoiceCommandTest, RefusedStatusGivesRequestFailedWithTheBody) {
  EXPECT_EQ(Run(TReply::Json(R"({"error":"boom"})", 500)),
            Error("Request failed\r\nstatus: 500\r\nResponse: {\"error\":\"boom\"}"));
  EXPECT_EQ(Run(TReply::Json("", 401)), Error("Request failed\r\nstatus: 401"));
}

TEST_P(InvoiceCommandTest, AnswerThatIsNoObjectIsNullOrInvalid) {
  for (const char* body : {"[]", "", "null", "\"text\"", "{\"a\":"}) {
    SCOPED_TRACE(body);
    EXPECT_EQ(Run(TReply::Json(body)), Error("API response is null or invalid"));
  }
}

TEST_P(InvoiceCommandTest, TransportFailureGivesAnErrorEnvelope) {
  const std::string reply = TCommandHarness::RunUnreachable(Case().command, "tok", Case().params);
  const std::string head =
      std::string(R"({"status":"error","method":")") + Case().method + R"(","message":")";
  ASSERT_EQ(reply.substr(0, head.size()), head) << reply;
  EXPECT_GT(reply.size(), head.size() + 2) << "the transport's message is missing: " << reply;
  EXPECT_EQ(reply.find("Unknown error occurred"), std::string::npos) << reply;
}

TEST_P(InvoiceCommandTest, UnreadableParametersNameTheOperationAndSendNothing) {
  std::vector<std::string> params = {"[]", "{", "null", "42", "\"text\"", "{} {}", "[{}]"};
  if (!Case().blankParameters) {
    params.insert(params.end(), {"", " \r\n\t"});
  }
  harness_.Answer(Case().path, TReply::Json("{}"));
  for (const std::string& p : params) {
    SCOPED_TRACE(p);
    const test::TCommandResult result = harness_.Run(Case().command, "tok", p);
    EXPECT_EQ(result.reply, Error(std::string("Invalid JSON data for ") + Case().invalidJsonName +
                                  " or deserialization failed."));
    EXPECT_TRUE(result.requests.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(AllInvoiceCommands, InvoiceCommandTest, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.command); });

// Commands matched case-sensitively by their whole name never reach the service.
TEST(InvoiceCommandNames, NearMissesAreNotCommands) {
  TCommandHarness harness;
  for (const char* name : {"OutboxInvoice_create", "OutboxInvoice_Create ", "InboxInvoice_getNew",
                           "InboxInvoice_GetNewX", "OutboxInvoice_DownloadInboxInvoice",
                           "InboxInvoice_DownloadInboxInvoice"}) {
    SCOPED_TRACE(name);
    const test::TCommandResult result = harness.Run(name, "tok", "{}");
    EXPECT_EQ(result.reply, std::string(R"({"status":"error","message":"Method implementation )"
                                        R"(not found: )") +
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

// The checks look at values, not at presence: null, empty texts and empty arrays count as
// missing, while a single space or a list holding one empty string counts as given.
const CheckCase kChecks[] = {
    {"OutboxInvoice_Get", "{}", "Ettn or RefNo field is required", nullptr},
    {"OutboxInvoice_Get", R"({"ettn":"","refNo":""})", "Ettn or RefNo field is required", nullptr},
    {"OutboxInvoice_Get", R"({"ettn":null,"refNo":null})", "Ettn or RefNo field is required",
     nullptr},
    {"OutboxInvoice_Get", R"({"ettn":[],"refNo":{}})", "Ettn or RefNo field is required", nullptr},
    {"OutboxInvoice_Get", R"({"ettn":" "})", nullptr, R"({"ettn":" "})"},
    {"OutboxInvoice_Get", R"({"ettn":"","refNo":"R"})", nullptr, R"({"refNo":"R","ettn":""})"},
    {"InboxInvoice_Download", R"({"fileType":"PDF"})", "Ettn or RefNo field is required", nullptr},
    {"InboxInvoice_Download", R"({"ettn":null,"refNo":""})", "Ettn or RefNo field is required",
     nullptr},
    {"InboxInvoice_Download", R"({"refNo":" "})", nullptr, R"({"refNo":" "})"},
    {"InboxInvoice_Download", R"({"ettn":"E","refNo":""})", nullptr, R"({"ettn":"E","refNo":""})"},

    {"OutboxInvoice_GetStatus", "{}", "EttnList or RefNoList must be provided", nullptr},
    {"OutboxInvoice_GetStatus", R"({"ettnList":[],"refNoList":[]})",
     "EttnList or RefNoList must be provided", nullptr},
    {"OutboxInvoice_GetStatus", R"({"ettnList":null,"refNoList":null})",
     "EttnList or RefNoList must be provided", nullptr},
    {"OutboxInvoice_GetStatus", R"({"ettnList":"E1","refNoList":{}})",
     "EttnList or RefNoList must be provided", nullptr},
    {"OutboxInvoice_GetStatus", R"({"refNoList":[""]})", nullptr, R"({"refNoList":[""]})"},
    {"OutboxInvoice_GetStatus", R"({"ettnList":["E1"],"refNoList":[]})", nullptr,
     R"({"ettnList":["E1"],"refNoList":[]})"},

    {"OutboxInvoice_Cancel", "{}", "EttnList must contain at least one ETTN", nullptr},
    {"OutboxInvoice_Cancel", R"({"ettnList":[]})", "EttnList must contain at least one ETTN",
     nullptr},
    {"OutboxInvoice_Cancel", R"({"ettnList":null})", "EttnList must contain at least one ETTN",
     nullptr},
    {"OutboxInvoice_Cancel", R"({"ettnList":"E1"})", "EttnList must contain at least one ETTN",
     nullptr},
    {"OutboxInvoice_Cancel", R"({"ettnList":[""]})", nullptr, R"({"ettnList":[""]})"},
    {"OutboxInvoice_DownloadFile", "{}", "EttnList must contain at least one ETTN", nullptr},
    {"OutboxInvoice_DownloadFile", R"({"ettnList":[]})", "EttnList must contain at least one ETTN",
     nullptr},
    {"OutboxInvoice_DownloadFile", R"({"ettnList":null})",
     "EttnList must contain at least one ETTN", nullptr},
    {"OutboxInvoice_DownloadFile", R"({"ettnList":[null]})", nullptr, R"({"ettnList":[""]})"},

    {"OutboxInvoice_PreviewSimple", "{}", "Ettn field is required", nullptr},
    {"OutboxInvoice_PreviewSimple", R"({"ettn":""})", "Ettn field is required", nullptr},
    {"OutboxInvoice_PreviewSimple", R"({"ettn":null})", "Ettn field is required", nullptr},
    {"OutboxInvoice_PreviewSimple", R"({"ettn":" "})", nullptr,
     R"({"ettn":" ","isDefaultXslt":false})"},
    {"OutboxInvoice_GetUblXml", R"({"ettn":""})", "Ettn field is required", nullptr},
    {"OutboxInvoice_GetUblXml", R"({"ettn":true})", "Ettn field is required", nullptr},
    {"OutboxInvoice_GetUblXml", R"({"ettn":42})", nullptr, R"({"ettn":"42"})"},
    {"InboxInvoice_GetUblXml", R"({"refNo":"R"})", "Ettn field is required", nullptr},
    {"InboxInvoice_GetUblXml", R"({"ettn":null})", "Ettn field is required", nullptr},
    {"InboxInvoice_GetUblXml", R"({"ettn":" "})", nullptr, R"({"ettn":" "})"},
};

TEST(InvoiceIdentifierChecks, RefuseMissingIdentifiersBeforeSending) {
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

struct BlankCase {
  const char* command;
  const char* params;
  const char* body; // nullptr: the parameters are refused as unreadable
};

// Only text that is empty once characters up to code 32 are trimmed counts as blank; any other
// text is parsed as it stands.
const BlankCase kBlanks[] = {
    {"InboxInvoice_GetNew", "", "{}"},
    {"InboxInvoice_GetNew", " \t\r\n\x01\x1f ", "{}"},
    {"InboxInvoice_GetNew", "{}", "{}"},
    {"InboxInvoice_GetNew", " {\"pageSize\":5} ", R"({"pageSize":5})"},
    {"InboxInvoice_GetNew", "[]", nullptr},
    {"InboxInvoice_GetNew", " x ", nullptr},
    {"InboxInvoice_GetArchive", "", "{}"},
    {"InboxInvoice_GetArchive", "   ", "{}"},
    {"InboxInvoice_GetArchive", R"({"isDetail":true,"pageCount":1})",
     R"({"isDetail":true,"pageCount":1})"},
    {"InboxInvoice_GetArchive", "null", nullptr},
    {"InboxInvoice_GetFiltered", "", nullptr},
    {"InboxInvoice_GetFiltered", "  ", nullptr},
    {"InboxInvoice_GetFiltered", "{}", "{}"},
    {"OutboxInvoice_Create", "", nullptr},
    {"OutboxInvoice_Create", "{}", "{}"},
};

TEST(InvoiceBlankParameters, BlankTextGivesAnEmptyRequestOnlyWhereAllowed) {
  TCommandHarness harness;
  for (const BlankCase& blank : kBlanks) {
    SCOPED_TRACE(std::string(blank.command) + " [" + blank.params + "]");
    const CommandCase& command = Find(blank.command);
    harness.Answer(command.path, TReply::Json("{}"));
    const test::TCommandResult result = harness.Run(blank.command, "tok", blank.params);
    if (blank.body) {
      ASSERT_EQ(result.requests.size(), 1u);
      EXPECT_EQ(result.requests[0].body, blank.body);
    } else {
      EXPECT_EQ(result.reply,
                ExpectedReply("error", command.method, std::nullopt,
                              std::string("Invalid JSON data for ") + command.invalidJsonName +
                                  " or deserialization failed."));
      EXPECT_TRUE(result.requests.empty());
    }
  }
}

} // namespace
} // namespace vx
