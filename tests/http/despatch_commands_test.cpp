// The thirty-three despatch-advice commands end to end: every command through the common command
// suite, with the identifier checks and the shared-operation pairs.
#include "support/command_suite.h"

#include <gtest/gtest.h>

namespace vx::test {
namespace {

// An answer that touches the head members of every response record: each record keeps the ones it
// declares, in its own order, and drops the rest. JSON null under a text or byte member reads as
// an empty value that is written back; under a list or record member it leaves the member unset.
constexpr const char* kFullAnswer =
    R"({"html":"<p/>","data":null,"exceptionMessage":"X","message":"Done","status":true,)"
    R"("totalCount":3,"byteArray":null,"belgeNo":null})";

// kFullAnswer as a response record keeps it; its "Done" is the envelope's message.
constexpr AnswerSample Full(const char* response) {
  // Full pairs kFullAnswer and the message "Done" with the record that a command is expected to
  // write back. The samples below therefore differ only in which head members that record keeps
  // and in what order. kHead, for example, keeps status, message and exceptionMessage and drops
  // html, data, totalCount, byteArray and belgeNo.
  return {kFullAnswer, response, "Done"};
}

// Member order follows the record, not the answer: the answer sends exceptionMessage and message
// before status, yet status comes out first.
constexpr AnswerSample kHead = Full(R"({"status":true,"message":"Done","exceptionMessage":"X"})");
// The answer's "data":null comes back as "data":"", so records using this sample hold data as a
// text member, not a list or record.
constexpr AnswerSample kHeadData =
    Full(R"({"status":true,"message":"Done","exceptionMessage":"X","data":""})");
// totalCount 3 follows the three head members here, whereas kTotalHead's record puts it first.
constexpr AnswerSample kHeadTotal =
    Full(R"({"status":true,"message":"Done","exceptionMessage":"X","totalCount":3})");
// There is no exceptionMessage: the answer's "X" is dropped, so these records keep only
// totalCount, status and message.
constexpr AnswerSample kTotalHead = Full(R"({"totalCount":3,"status":true,"message":"Done"})");
// byteArray null is written back as "", which is the byte-member case of the null rule. html
// "<p/>" is kept, and message leads before status.
constexpr AnswerSample kDownload =
    Full(R"({"message":"Done","status":true,"byteArray":"","html":"<p/>","exceptionMessage":"X"})");

// GIDEN prefixes every OutboxDespatch_ path and GELEN every InboxDespatch_ path. Adjacent string
// literals join each with its action, and both macros are undefined right after the table.
#define GIDEN "/api/IntegrationGidenIrsaliye/"
#define GELEN "/api/IntegrationGelenIrsaliye/"

// Each case gives the command name, the target path, two further names, the success message, the
// parameters passed in, the exact body expected on the wire and the answer sample, and some cases
// add trailing Order and Params values. The bodies show the request records at work. For Create,
// "unknown" is dropped, the bare 5 in itemDto becomes null, despatchDetail [] and isDraft false
// are filled in, and members take the record's order. InboxDespatch_Download writes "ettn":null
// back as "".
const CommandCase kCommands[] = {
    {"OutboxDespatch_Create", GIDEN "Create", "CreateDespatchAdvice", "CreateDespatchAdvice",
     "Despatch advice created successfully",
     R"({"companyIdentifier":"C1","itemDto":[{"refNo":"R1","unknown":1},5]})",
     R"({"itemDto":[{"despatchDetail":[],"refNo":"R1","isDraft":false},null],)"
     R"("companyIdentifier":"C1"})",
     kHead},
    {"OutboxDespatch_CreateUbl", GIDEN "CreateUbl", "CreateDespatchAdviceUbl",
     "CreateDespatchAdviceUbl", "UBL Despatch advice created successfully",
     R"({"isDraft":true,"ublXml":"<x/>"})", R"({"ublXml":"<x/>","isDraft":true})",
     Full(R"({"status":true,"message":"Done","exceptionMessage":"X","belgeNo":""})")},
    {"OutboxDespatch_GetStatus", GIDEN "GetDespatchAdviceStatus", "GetDespatchAdviceStatus",
     "GetOutboxDespatchAdviceStatus", "Despatch advice status retrieved successfully",
     R"({"companyIdentifier":"C1","ettnList":["E1"]})",
     R"({"ettnList":["E1"],"companyIdentifier":"C1"})", kHead},
    {"OutboxDespatch_Download", GIDEN "PreviewDespatchAdvice", "DownloadDespatchAdviceOutbox",
     "DownloadDespatchAdviceOutbox", "Despatch advice preview generated successfully",
     R"({"fileType":"PDF","refNo":"R1"})", R"({"refNo":"R1","fileType":"PDF"})", kHeadData},
    {"OutboxDespatch_Get", GIDEN "GetDespatchAdviceOutbox", "GetDespatchAdviceOutbox",
     "GetDespatchAdviceOutbox", "Despatch advice outbox retrieved successfully",
     R"({"ettn":"E1","refNo":"R1","isDetail":true})",
     R"({"refNo":"R1","ettn":"E1","isDetail":true})", kTotalHead},
    {"OutboxDespatch_GetUblXml", GIDEN "GetUblXmlOutboxDespatch", "GetUblXmlOutboxDespatch",
     "GetUblXmlOutboxDespatch", "Outbox despatch advice UBL XML retrieved successfully",
     R"({"refNo":"R1","ettn":"E1"})", R"({"ettn":"E1"})", kHeadData},
    {"OutboxDespatch_Preview", GIDEN "DespatchAdviceOutboxPreview", "DespatchAdviceOutboxPreview",
     "DespatchAdviceOutboxPreview", "Despatch advice preview generated successfully",
     R"({"itemDto":{"isDraft":true},"isDefaultXslt":false})",
     R"({"itemDto":{"despatchDetail":[],"isDraft":true},"isDefaultXslt":false})", kHeadData},
    {"OutboxDespatch_GetFilter", GIDEN "GetOutboxDespatchAdviceFilter",
     "GetOutboxDespatchAdviceFilter", "GetOutboxDespatchAdviceFilter",
     "Outbox despatch advice filter retrieved successfully",
     R"({"pageSize":10,"refNoList":["R1"],"despatchType":["SEVK"]})",
     R"({"despatchType":["SEVK"],"refNoList":["R1"],"pageSize":10})", kHeadTotal},
    {"OutboxDespatch_SendMail", GIDEN "SendMailDespatchAdvice", "SendMailDespatchAdvice",
     "SendMailDespatchAdvice", "Despatch advice email sent successfully",
     R"({"isSendXml":true,"sendMailList":[{"refNo":"R1"}]})",
     R"({"sendMailList":[{"refNo":"R1","mailList":[]}],"isSendXml":true})",
     Full(R"({"totalCount":3,"status":true,"message":"Done","exceptionMessage":"X"})")},
    {"OutboxDespatch_Delete", GIDEN "DeleteDespatchAdvice", "DeleteDespatchAdvice",
     "DeleteDespatchAdvice", "Despatch advice deleted successfully", R"({"refNo":["R1","R2"]})",
     R"({"refNo":["R1","R2"]})", kHead},
    {"OutboxDespatch_GetNewResponse", GIDEN "GetAllNewOutboxDespatchAdviceResponse",
     "GetAllNewOutboxDespatchAdviceResponse", "GetAllNewOutboxDespatchAdviceResponse",
     "New outbox despatch advice responses retrieved successfully",
     R"({"pageSize":5,"refNoList":[]})", R"({"refNoList":[],"pageSize":5})", kHeadTotal,
     Order::StatusFirst, Params::Blank},
    {"OutboxDespatch_MarkReadResponse", GIDEN "IsMarkReadDespatchAdviceResponse",
     "IsMarkReadDespatchAdviceResponse", "IsMarkReadDespatchAdviceResponse",
     "Despatch advice response marked as read successfully", R"({"isRead":true,"ettnList":["E1"]})",
     R"({"ettnList":["E1"],"isRead":true})", kHead},
    {"OutboxDespatch_Send", GIDEN "SendDespatch", "SendDespatch", "SendDespatch",
     "Despatch sent successfully", R"({"refNoList":["R1"]})", R"({"refNoList":["R1"]})", kHead},
    {"OutboxDespatch_DownloadResponse", GIDEN "DownloadOutboxDespatchAdviceResponse",
     "DownloadOutboxDespatchAdviceResponse", "DownloadOutboxDespatchAdviceResponse",
     "Outbox despatch advice response downloaded successfully", R"({"ettnList":["E1","E2"]})",
     R"({"ettnList":["E1","E2"]})", kDownload, Order::MessageFirst},
    {"OutboxDespatch_GetReceiptAdvice", GIDEN "GetUblInboxReceiptAdvice",
     "GetUblInboxReceiptAdvice", "GetUblInboxReceiptAdvice",
     "UBL inbox receipt advice retrieved successfully", R"({"ettn":"E1"})", R"({"ettn":"E1"})",
     kHeadData},
    {"OutboxDespatch_GetLogs", GIDEN "GetLogs", "GetLogs", "GetLogs", "Logs retrieved successfully",
     R"({"companyIdentifier":"C1","ettn":"E1"})", R"({"ettn":"E1","companyIdentifier":"C1"})",
     kHead},

    {"InboxDespatch_GetUblXml", GELEN "GetUblXmlInboxDespatchAdvice", "GetUblXmlInboxDespatch",
     "GetUblXmlInboxDespatch", "Despatch advice UBL XML retrieved successfully", R"({"ettn":"E1"})",
     R"({"ettn":"E1"})", kHeadData},
    {"InboxDespatch_GetNew", GELEN "GetAllNewDespatchAdviceInbox", "GetAllNewDespatchAdviceInbox",
     "GetAllNewInboxDespatchAdvice", "Inbox despatch advice retrieved successfully",
     R"({"pageCount":2,"isDetail":true})", R"({"isDetail":true,"pageCount":2})", kTotalHead,
     Order::StatusFirst, Params::Blank},
    {"InboxDespatch_GetFiltered", GELEN "GetInboxDespatchAdviceFilter",
     "GetInboxDespatchAdviceFilter", "GetInboxDespatchAdviceFilter",
     "Inbox despatch advice filter retrieved successfully", R"({"refNoList":["R1"],"docNo":"D1"})",
     R"({"docNo":"D1"})", kTotalHead},
    {"InboxDespatch_Download", GELEN "PreviewDespatchAdviceInbox", "DownloadDespatchAdviceInbox",
     "DownloadDespatchAdviceInbox", "Inbox despatch advice preview generated successfully",
     R"({"ettn":null,"refNo":"R1"})", R"({"ettn":"","refNo":"R1"})", kHeadData},
    {"InboxDespatch_SendResponse", GELEN "SendDespatchAdviceResponse", "SendDespatchAdviceResponse",
     "ReplyToInboxDespatchAdvice", "Despatch advice response sent successfully",
     R"({"despatchLines":[{}],"despatchEttn":"E1","despathLines":[{"productName":"P","index":"1"}]})",
     R"({"despatchEttn":"E1","despathLines":[{"index":"1","productName":"P"}]})", kHead},
    {"InboxDespatch_AcceptAll", GELEN "AcceptAll", "AcceptAllDespatchAdvice",
     "AcceptAllDespatchAdvice", "All despatch advice accepted successfully",
     R"({"isAccepted":true})", R"({"ettn":"","isAccepted":true})", kHead},
    {"InboxDespatch_RejectAll", GELEN "RejectAll", "RejectAllDespatchAdvice",
     "RejectAllDespatchAdvice", "All despatch advice rejected successfully",
     R"({"isAccepted":false,"ettn":"E1"})", R"({"ettn":"E1","isAccepted":false})", kHead},
    {"InboxDespatch_GetDetail", GELEN "GetInboxDespatchDetail", "GetDetail", "GetDetail",
     "Inbox despatch detail retrieved successfully", R"({"ettn":"E1"})", R"({"ettn":"E1"})", kHead},
    {"InboxDespatch_GetStatus", GELEN "GetDespatchAdviceStatus", "GetDespatchAdviceStatus",
     "GetDespatchAdviceStatus", "Despatch advice status retrieved successfully", "{}", "{}", kHead},
    {"InboxDespatch_MarkRead", GELEN "IsMarkReadDespatchAdvice", "IsMarkReadDespatchAdvice",
     "IsMarkReadDespatchAdvice", "Despatch advice marked as read successfully",
     R"({"ettnList":["E1"],"isRead":true})", R"({"ettnList":["E1"],"isRead":true})", kHead},
    {"InboxDespatch_GetLines", GELEN "GetInboxDespatchDetail", "GetLines", "GetLines",
     "Inbox despatch lines retrieved successfully", R"({"ettn":"E1"})", R"({"ettn":"E1"})", kHead},
    {"InboxDespatch_DownloadAdvice", GELEN "DownloadInboxDespatchAdvice",
     "DownloadInboxDespatchAdvice", "DownloadInboxDespatchAdvice",
     "Inbox despatch advice downloaded successfully",
     R"({"companyIdentifier":"C1","ettnList":["E1"],"isDefaultXslt":true})",
     R"({"ettnList":["E1"],"isDefaultXslt":true,"companyIdentifier":"C1"})", kDownload,
     Order::MessageFirst},
    {"InboxDespatch_DownloadResponse", GELEN "GetUblOutboxReceiptAdvice", "DownloadResponse",
     "DownloadResponse", "Inbox despatch response downloaded successfully", R"({"ettn":"E1"})",
     R"({"ettn":"E1"})", kHeadData},
    {"InboxDespatch_GetArchive", GELEN "GetALlInboxDespatchAdviceArchive", "GetArchive",
     "GetArchive", "Inbox despatch archive retrieved successfully",
     R"({"pageSize":3,"isTransfer":true})", R"({"isTransfer":true,"pageSize":3})", kHeadTotal,
     Order::StatusFirst, Params::Blank},
    {"InboxDespatch_GetReceiptAdvice", GELEN "GetUblOutboxReceiptAdvice", "GetReceiptAdvice",
     "GetReceiptAdvice", "Inbox despatch receipt advice retrieved successfully", R"({"ettn":"E2"})",
     R"({"ettn":"E2"})", kHeadData},
    {"InboxDespatch_GetLogs", GELEN "GetLogs", "GetLogs", "GetLogs",
     "Inbox despatch logs retrieved successfully", R"({"ettn":"E1"})", R"({"ettn":"E1"})", kHead},
    {"InboxDespatch_CreateReceiptAdvice", GELEN "CreateReceiptAdviceUbl", "CreateReceiptAdviceUbl",
     "CreateReceiptAdviceUbl", "Receipt advice UBL created successfully",
     R"({"companyIdentifier":"C1"})", R"({"ublXml":"","companyIdentifier":"C1"})", kHead},
};

#undef GIDEN
#undef GELEN

// Runs the common command suite once for each case in the table, and CommandName turns each case
// into its test's name so that a failure names its command.
INSTANTIATE_TEST_SUITE_P(AllDespatchCommands, CommandTest, ::testing::ValuesIn(kCommands),
                         CommandName);

// The two inbound operations that no command calls have no command of their own either.
TEST(DespatchCommandNames, CasesCoverBothDespatchAreas) {
  // The table is checked against both despatch prefixes: the outbound one has sixteen cases and
  // the inbound one seventeen.
  ExpectCoversAreas(kCommands, {"OutboxDespatch_", "InboxDespatch_"});
}

TEST(DespatchCommandNames, NearMissesAreNotCommands) {
  // Matching is exact. A lower-case action, a trailing space, the inbound-only GetFiltered under
  // the outbound prefix, names absent from the table and the bare prefix are all expected to be no
  // command.
  ExpectNoSuchCommands({"OutboxDespatch_get", "InboxDespatch_getNew", "InboxDespatch_GetNew ",
                        "OutboxDespatch_GetFiltered", "InboxDespatch_GetDespatchAdviceLines",
                        "InboxDespatch_DownloadInboxDespatchAdviceResponse", "InboxDespatch_"});
}

// The checks look at values: null, empty texts and empty arrays count as missing, a list holding
// one empty string counts as given. Commands whose requests look alike but have no check send.
const ExchangeCase kChecks[] = {
    {"OutboxDespatch_GetStatus", "{}", nullptr, "EttnList or RefNoList must be provided"},
    {"OutboxDespatch_GetStatus", R"({"ettnList":[],"refNoList":[]})", nullptr,
     "EttnList or RefNoList must be provided"},
    {"OutboxDespatch_GetStatus", R"({"ettnList":null,"refNoList":"R1"})", nullptr,
     "EttnList or RefNoList must be provided"},
    {"OutboxDespatch_GetStatus", R"({"ettnList":[""]})", R"({"ettnList":[""]})"},
    {"OutboxDespatch_GetStatus", R"({"ettnList":[],"refNoList":["R1"]})",
     R"({"ettnList":[],"refNoList":["R1"]})"},

    {"OutboxDespatch_Download", R"({"ettn":"","fileType":"PDF"})", nullptr,
     "Ettn or RefNo field is required"},
    {"OutboxDespatch_Download", R"({"ettn":null,"refNo":null})", nullptr,
     "Ettn or RefNo field is required"},
    {"OutboxDespatch_Download", R"({"refNo":"R1"})", R"({"refNo":"R1"})"},
    {"OutboxDespatch_Get", "{}", nullptr, "Ettn or RefNo field is required"},
    {"OutboxDespatch_Get", R"({"ettn":"","refNo":""})", nullptr, "Ettn or RefNo field is required"},
    {"OutboxDespatch_Get", R"({"ettn":"E1","refNo":""})", R"({"refNo":"","ettn":"E1"})"},
    {"InboxDespatch_Download", R"({"fileType":"PDF"})", nullptr, "Ettn or RefNo field is required"},
    {"InboxDespatch_Download", R"({"ettn":""})", nullptr, "Ettn or RefNo field is required"},
    {"InboxDespatch_Download", R"({"ettn":null,"refNo":null})", nullptr,
     "Ettn or RefNo field is required"},
    {"InboxDespatch_Download", R"({"refNo":"R1"})", R"({"refNo":"R1"})"},

    // The outbound UBL XML request has no reference number: "refNo" is no alternative.
    {"OutboxDespatch_GetUblXml", "{}", nullptr, "Ettn field is required"},
    {"OutboxDespatch_GetUblXml", R"({"refNo":"R1"})", nullptr, "Ettn field is required"},
    {"OutboxDespatch_GetUblXml", R"({"ettn":null})", nullptr, "Ettn field is required"},
    {"OutboxDespatch_GetUblXml", R"({"ettn":" "})", R"({"ettn":" "})"},
    {"InboxDespatch_GetUblXml", R"({"companyIdentifier":"C1"})", nullptr, "Ettn field is required"},
    {"InboxDespatch_GetUblXml", R"({"ettn":""})", nullptr, "Ettn field is required"},
    {"InboxDespatch_GetUblXml", R"({"ettn":"E1"})", R"({"ettn":"E1"})"},

    {"InboxDespatch_GetStatus", R"({"ettnList":[]})", R"({"ettnList":[]})"},
    {"OutboxDespatch_Send", "{}", "{}"},
    {"OutboxDespatch_DownloadResponse", R"({"ettnList":[]})", R"({"ettnList":[]})"},
    {"InboxDespatch_DownloadAdvice", "{}", "{}"},
    {"InboxDespatch_AcceptAll", "{}", R"({"ettn":""})"},
    {"InboxDespatch_RejectAll", "{}", R"({"ettn":""})"},
    {"InboxDespatch_GetReceiptAdvice", "{}", "{}"},
};

// Each check runs its command with the given parameters. A null expected body with a message means
// the call is refused with that message and nothing is posted; otherwise the posted body must
// match. {"ettnList":[],"refNoList":["R1"]} passes because one list holds a value, {"ettn":" "}
// passes since a blank is not empty, and the last seven cases send even empty requests.
TEST(DespatchIdentifierChecks, RefuseMissingIdentifiersBeforeSending) {
  ExpectExchanges(kCommands, kChecks);
}

// The two pairs that share one operation post the same request and return the same answer; only
// the envelope's "method" and success message tell them apart.
struct SharedCase {
  // These are command names, which Find looks up in kCommands.
  const char* first;
  const char* second;
  // This is the service's JSON answer, registered only at the first command's path, so the second
  // command's request must reach that same target to get it.
  const char* answer;
  const char* response; // the envelope's "response" of both
};

// GetDetail and GetLines both post to GetInboxDespatchDetail, and DownloadResponse and
// GetReceiptAdvice both post to GetUblOutboxReceiptAdvice. In the first pair the response reorders
// the answer's members to status, exceptionMessage, data; the second pair's response comes back
// unchanged.
const SharedCase kShared[] = {
    {"InboxDespatch_GetDetail", "InboxDespatch_GetLines",
     R"({"data":{"despatchInfo":{"ettn":"E1","docNo":"D1"},"note":["n"]},"exceptionMessage":"")"
     R"(,"status":true})",
     R"({"status":true,"exceptionMessage":"","data":{"despatchInfo":{"ettn":"E1","docNo":"D1"},)"
     R"("note":["n"]}})"},
    {"InboxDespatch_DownloadResponse", "InboxDespatch_GetReceiptAdvice",
     R"({"status":true,"data":"<ReceiptAdvice/>"})",
     R"({"status":true,"data":"<ReceiptAdvice/>"})"},
};

// Runs each pair's two commands with the same token and parameters, then compares what they post
// and what they return.
TEST(DespatchSharedOperations, PairsPostAlikeAndDifferOnlyInTheirNames) {
  for (const SharedCase& pair : kShared) {
    SCOPED_TRACE(pair.first);
    const CommandCase& first = Find(kCommands, pair.first);
    const CommandCase& second = Find(kCommands, pair.second);
    // One harness serves both runs, so the answer set up for the first path is the only one the
    // second command can get.
    CommandHarness harness;
    harness.Answer(first.path, Reply::Json(pair.answer));
    // Both commands get the same parameters with companyIdentifier first, while the expected body
    // below puts ettn first in the request record's order.
    const char* params = R"({"companyIdentifier":"C1","ettn":"E1"})";
    const CommandResult a = harness.Run(first.command, "tok", params);
    const CommandResult b = harness.Run(second.command, "tok", params);
    // Each result lists only its own run's requests, so a count of one shows that each command
    // posted exactly once.
    ASSERT_EQ(a.requests.size(), 1u);
    ASSERT_EQ(b.requests.size(), 1u);
    EXPECT_EQ(a.requests[0].target, b.requests[0].target);
    // The expected body is written out once, and the second command's body must equal it byte for
    // byte.
    EXPECT_EQ(a.requests[0].body, R"({"ettn":"E1","companyIdentifier":"C1"})");
    EXPECT_EQ(b.requests[0].body, a.requests[0].body);
    // Success builds the expected envelope from a case's own method and success message around the
    // shared response, so the two replies may differ only there.
    EXPECT_EQ(a.reply, Success(first, pair.response));
    EXPECT_EQ(b.reply, Success(second, pair.response));
  }
}

} // namespace
} // namespace vx::test
