/*
 * Lists the inbound despatch-advice commands; each row names an operation of the
 * GelenIrsaliyeIslemleri service and the variant that shapes its checks. GetUblXml needs a
 * non-empty Ettn() and has its "data" text rewritten to line-broken base64. GetNew and GetArchive
 * accept blank parameters as a default request. Download needs Ettn() or RefNo() non-empty. Every
 * other row parses its JSON and calls the operation with no identifier check.
 */
#include "handlers/areas.h"
#include "handlers/command_pattern.h"

namespace vx {
namespace {

using S = IGelenIrsaliyeIslemleriService;

// Plain by default, so the stripped bearer token is set on the client first. Every outcome becomes
// an envelope carrying the row's method. A Download call with both identifiers empty answers
// "error" for "DownloadDespatchAdviceInbox" with "Ettn or RefNo field is required". An unparsable
// SendResponse call names "ReplyToInboxDespatchAdvice" in its invalid-JSON message.
template <auto Operation, Variant V = Variant::Plain>
constexpr CommandRunner Run = RunCommand<&IVornexaApiClient::GelenIrsaliyeIslemleri, Operation, V>;

// Matched in this order; the third column is the invalid-JSON name where it differs from the
// envelope "method". GetDetail/GetLines and DownloadResponse/GetReceiptAdvice share an
// operation and differ only in their names and messages.
constexpr CommandRow kInboxDespatchCommands[] = {
    {"InboxDespatch_GetUblXml", "GetUblXmlInboxDespatch", nullptr,
     "Despatch advice UBL XML retrieved successfully",
     Run<&S::GetUblXmlInboxDespatchAdvice, Variant::UblXml>},
    {"InboxDespatch_GetNew", "GetAllNewDespatchAdviceInbox", "GetAllNewInboxDespatchAdvice",
     "Inbox despatch advice retrieved successfully",
     Run<&S::GetAllNewDespatchAdviceInbox, Variant::BlankParameters>},
    {"InboxDespatch_GetFiltered", "GetInboxDespatchAdviceFilter", nullptr,
     "Inbox despatch advice filter retrieved successfully", Run<&S::GetInboxDespatchAdviceFilter>},
    {"InboxDespatch_Download", "DownloadDespatchAdviceInbox", nullptr,
     "Inbox despatch advice preview generated successfully",
     Run<&S::PreviewDespatchAdviceInbox, Variant::EttnOrRefNo>},
    {"InboxDespatch_SendResponse", "SendDespatchAdviceResponse", "ReplyToInboxDespatchAdvice",
     "Despatch advice response sent successfully", Run<&S::SendDespatchAdviceResponse>},
    {"InboxDespatch_AcceptAll", "AcceptAllDespatchAdvice", nullptr,
     "All despatch advice accepted successfully", Run<&S::AcceptAll>},
    {"InboxDespatch_RejectAll", "RejectAllDespatchAdvice", nullptr,
     "All despatch advice rejected successfully", Run<&S::RejectAll>},
    {"InboxDespatch_GetDetail", "GetDetail", nullptr,
     "Inbox despatch detail retrieved successfully", Run<&S::GetInboxDespatchDetail>},
    {"InboxDespatch_GetStatus", "GetDespatchAdviceStatus", nullptr,
     "Despatch advice status retrieved successfully", Run<&S::GetDespatchAdviceStatus>},
    {"InboxDespatch_MarkRead", "IsMarkReadDespatchAdvice", nullptr,
     "Despatch advice marked as read successfully", Run<&S::IsMarkReadDespatchAdvice>},
    {"InboxDespatch_GetLines", "GetLines", nullptr, "Inbox despatch lines retrieved successfully",
     Run<&S::GetInboxDespatchDetail>},
    {"InboxDespatch_DownloadAdvice", "DownloadInboxDespatchAdvice", nullptr,
     "Inbox despatch advice downloaded successfully", Run<&S::DownloadInboxDespatchAdvice>},
    {"InboxDespatch_DownloadResponse", "DownloadResponse", nullptr,
     "Inbox despatch response downloaded successfully", Run<&S::GetUblOutboxReceiptAdvice>},
    {"InboxDespatch_GetArchive", "GetArchive", nullptr,
     "Inbox despatch archive retrieved successfully",
     Run<&S::GetALlInboxDespatchAdviceArchive, Variant::BlankParameters>},
    {"InboxDespatch_GetReceiptAdvice", "GetReceiptAdvice", nullptr,
     "Inbox despatch receipt advice retrieved successfully", Run<&S::GetUblOutboxReceiptAdvice>},
    {"InboxDespatch_GetLogs", "GetLogs", nullptr, "Inbox despatch logs retrieved successfully",
     Run<&S::GetLogs>},
    {"InboxDespatch_CreateReceiptAdvice", "CreateReceiptAdviceUbl", nullptr,
     "Receipt advice UBL created successfully", Run<&S::CreateReceiptAdviceUbl>},
};

} // namespace

// The span views the static table, so callers may keep it for the program's lifetime.
std::span<const CommandRow> InboxDespatchCommands() {
  return kInboxDespatchCommands;
}

} // namespace vx
