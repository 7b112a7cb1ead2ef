// The thirty invoice commands end to end: every command through the common command suite, plus
// the identifier checks and the blank-parameter commands.
#include "support/command_suite.h"

#include <gtest/gtest.h>

namespace vx::test {
namespace {

// Adjacent string literals join, so GIDEN "Create" becomes the full path; both macros are
// undefined right after the table.
#define GIDEN "/api/IntegrationGidenFatura/"
#define GELEN "/api/IntegrationGelenFatura/"

// Each entry holds the command name, its path, two method names, the success message, the
// parameters, and the body expected to be sent; the sent bodies show that missing members are
// filled with defaults and that members are reordered.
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
     R"({"ettnList":["E1"]})", AnswerSample{}, Order::MessageFirst},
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
     R"({"pageCount":0})", AnswerSample{}, Order::StatusFirst, Params::Blank},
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
     R"({"isTransfer":true})", R"({"isTransfer":true})", AnswerSample{}, Order::StatusFirst,
     Params::Blank},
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

// Runs the shared CommandTest once per entry and names each instance with CommandName.
INSTANTIATE_TEST_SUITE_P(AllInvoiceCommands, CommandTest, ::testing::ValuesIn(kCommands),
                         CommandName);

// Checks that the table holds commands of both prefixes.
TEST(InvoiceCommandNames, CasesCoverBothInvoiceAreas) {
  ExpectCoversAreas(kCommands, {"OutboxInvoice_", "InboxInvoice_"});
}

// Near misses differ in letter case, a trailing space or a suffix; DownloadInboxInvoice is no
// command under either prefix.
TEST(InvoiceCommandNames, NearMissesAreNotCommands) {
  ExpectNoSuchCommands({"OutboxInvoice_create", "OutboxInvoice_Create ", "InboxInvoice_getNew",
                        "InboxInvoice_GetNewX", "OutboxInvoice_DownloadInboxInvoice",
                        "InboxInvoice_DownloadInboxInvoice"});
}

// The checks look at values, not at presence: null, empty texts and empty arrays count as
// missing, while a single space or a list holding one empty string counts as given.
const ExchangeCase kChecks[] = {
    {"OutboxInvoice_Get", "{}", nullptr, "Ettn or RefNo field is required"},
    {"OutboxInvoice_Get", R"({"ettn":"","refNo":""})", nullptr, "Ettn or RefNo field is required"},
    {"OutboxInvoice_Get", R"({"ettn":null,"refNo":null})", nullptr,
     "Ettn or RefNo field is required"},
    {"OutboxInvoice_Get", R"({"ettn":[],"refNo":{}})", nullptr, "Ettn or RefNo field is required"},
    {"OutboxInvoice_Get", R"({"ettn":" "})", R"({"ettn":" "})"},
    {"OutboxInvoice_Get", R"({"ettn":"","refNo":"R"})", R"({"refNo":"R","ettn":""})"},
    {"InboxInvoice_Download", R"({"fileType":"PDF"})", nullptr, "Ettn or RefNo field is required"},
    {"InboxInvoice_Download", R"({"ettn":null,"refNo":""})", nullptr,
     "Ettn or RefNo field is required"},
    {"InboxInvoice_Download", R"({"refNo":" "})", R"({"refNo":" "})"},
    {"InboxInvoice_Download", R"({"ettn":"E","refNo":""})", R"({"ettn":"E","refNo":""})"},

    {"OutboxInvoice_GetStatus", "{}", nullptr, "EttnList or RefNoList must be provided"},
    {"OutboxInvoice_GetStatus", R"({"ettnList":[],"refNoList":[]})", nullptr,
     "EttnList or RefNoList must be provided"},
    {"OutboxInvoice_GetStatus", R"({"ettnList":null,"refNoList":null})", nullptr,
     "EttnList or RefNoList must be provided"},
    {"OutboxInvoice_GetStatus", R"({"ettnList":"E1","refNoList":{}})", nullptr,
     "EttnList or RefNoList must be provided"},
    {"OutboxInvoice_GetStatus", R"({"refNoList":[""]})", R"({"refNoList":[""]})"},
    {"OutboxInvoice_GetStatus", R"({"ettnList":["E1"],"refNoList":[]})",
     R"({"ettnList":["E1"],"refNoList":[]})"},

    {"OutboxInvoice_Cancel", "{}", nullptr, "EttnList must contain at least one ETTN"},
    {"OutboxInvoice_Cancel", R"({"ettnList":[]})", nullptr,
     "EttnList must contain at least one ETTN"},
    {"OutboxInvoice_Cancel", R"({"ettnList":null})", nullptr,
     "EttnList must contain at least one ETTN"},
    {"OutboxInvoice_Cancel", R"({"ettnList":"E1"})", nullptr,
     "EttnList must contain at least one ETTN"},
    {"OutboxInvoice_Cancel", R"({"ettnList":[""]})", R"({"ettnList":[""]})"},
    {"OutboxInvoice_DownloadFile", "{}", nullptr, "EttnList must contain at least one ETTN"},
    {"OutboxInvoice_DownloadFile", R"({"ettnList":[]})", nullptr,
     "EttnList must contain at least one ETTN"},
    {"OutboxInvoice_DownloadFile", R"({"ettnList":null})", nullptr,
     "EttnList must contain at least one ETTN"},
    {"OutboxInvoice_DownloadFile", R"({"ettnList":[null]})", R"({"ettnList":[""]})"},

    {"OutboxInvoice_PreviewSimple", "{}", nullptr, "Ettn field is required"},
    {"OutboxInvoice_PreviewSimple", R"({"ettn":""})", nullptr, "Ettn field is required"},
    {"OutboxInvoice_PreviewSimple", R"({"ettn":null})", nullptr, "Ettn field is required"},
    {"OutboxInvoice_PreviewSimple", R"({"ettn":" "})", R"({"ettn":" ","isDefaultXslt":false})"},
    {"OutboxInvoice_GetUblXml", R"({"ettn":""})", nullptr, "Ettn field is required"},
    {"OutboxInvoice_GetUblXml", R"({"ettn":true})", nullptr, "Ettn field is required"},
    {"OutboxInvoice_GetUblXml", R"({"ettn":42})", R"({"ettn":"42"})"},
    {"InboxInvoice_GetUblXml", R"({"refNo":"R"})", nullptr, "Ettn field is required"},
    {"InboxInvoice_GetUblXml", R"({"ettn":null})", nullptr, "Ettn field is required"},
    {"InboxInvoice_GetUblXml", R"({"ettn":" "})", R"({"ettn":" "})"},
};

// Each check gives a command, its parameters, and either the body to be sent or nullptr with the
// refusal message; an array, an object, true or a bare text where a list is needed all count as
// missing, while 42 is sent as "42" and [null] is sent as [""].
TEST(InvoiceIdentifierChecks, RefuseMissingIdentifiersBeforeSending) {
  ExpectExchanges(kCommands, kChecks);
}

// Only text that is empty once characters up to code 32 are trimmed counts as blank; any other
// text is parsed as it stands.
const ExchangeCase kBlanks[] = {
    {"InboxInvoice_GetNew", "", "{}"},
    {"InboxInvoice_GetNew", " \t\r\n\x01\x1f ", "{}"},
    {"InboxInvoice_GetNew", "{}", "{}"},
    {"InboxInvoice_GetNew", " {\"pageSize\":5} ", R"({"pageSize":5})"},
    {"InboxInvoice_GetNew", "[]", nullptr, kUnreadable},
    {"InboxInvoice_GetNew", " x ", nullptr, kUnreadable},
    {"InboxInvoice_GetArchive", "", "{}"},
    {"InboxInvoice_GetArchive", "   ", "{}"},
    {"InboxInvoice_GetArchive", R"({"isDetail":true,"pageCount":1})",
     R"({"isDetail":true,"pageCount":1})"},
    {"InboxInvoice_GetArchive", "null", nullptr, kUnreadable},
    {"InboxInvoice_GetFiltered", "", nullptr, kUnreadable},
    {"InboxInvoice_GetFiltered", "  ", nullptr, kUnreadable},
    {"InboxInvoice_GetFiltered", "{}", "{}"},
    {"OutboxInvoice_Create", "", nullptr, kUnreadable},
    {"OutboxInvoice_Create", "{}", "{}"},
};

// Only GetNew and GetArchive, the entries marked Params::Blank, turn blank text into {};
// GetFiltered and Create refuse it as unreadable, and [], null or a bare word stay unreadable even
// for blank-allowed commands, while whitespace around an object is accepted.
TEST(InvoiceBlankParameters, BlankTextGivesAnEmptyRequestOnlyWhereAllowed) {
  ExpectExchanges(kCommands, kBlanks);
}

} // namespace
} // namespace vx::test
