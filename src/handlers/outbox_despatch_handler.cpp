/*
 * Lists the outbound despatch-advice commands as a constant table that OutboxDespatchCommands
 * hands out. Each row pairs a command name with the envelope method name, an optional invalid-JSON
 * name, a success message and a runner. The runner is a RunCommand instantiation fixed at compile
 * time to the client's GidenIrsaliyeIslemleri accessor, one service operation and a Variant. Of
 * the 16 rows, only GetStatus fills the third column; the others leave it null.
 */
#include "handlers/areas.h"
#include "handlers/command_pattern.h"

namespace vx {
namespace {

using S = IGidenIrsaliyeIslemleriService;

// Run fixes the accessor, so each row names only its operation. V defaults to Variant::Plain, so
// rows that give no variant, such as Create or Delete, run with Plain. Five rows pick another:
// GetStatus, Download, Get, GetUblXml and GetNewResponse.
template <auto Operation, Variant V = Variant::Plain>
constexpr CommandRunner Run = RunCommand<&IVornexaApiClient::GidenIrsaliyeIslemleri, Operation, V>;

// Matched in this order; the third column is the invalid-JSON name where it differs from the
// envelope "method".
constexpr CommandRow kOutboxDespatchCommands[] = {
    {"OutboxDespatch_Create", "CreateDespatchAdvice", nullptr,
     "Despatch advice created successfully", Run<&S::CreateDespatchAdvice>},
    {"OutboxDespatch_CreateUbl", "CreateDespatchAdviceUbl", nullptr,
     "UBL Despatch advice created successfully", Run<&S::CreateDespatchAdviceUbl>},
    {"OutboxDespatch_GetStatus", "GetDespatchAdviceStatus", "GetOutboxDespatchAdviceStatus",
     "Despatch advice status retrieved successfully",
     Run<&S::GetDespatchAdviceStatus, Variant::EttnListOrRefNoList>},
    {"OutboxDespatch_Download", "DownloadDespatchAdviceOutbox", nullptr,
     "Despatch advice preview generated successfully",
     Run<&S::PreviewDespatchAdvice, Variant::EttnOrRefNo>},
    {"OutboxDespatch_Get", "GetDespatchAdviceOutbox", nullptr,
     "Despatch advice outbox retrieved successfully",
     Run<&S::GetDespatchAdviceOutbox, Variant::EttnOrRefNo>},
    {"OutboxDespatch_GetUblXml", "GetUblXmlOutboxDespatch", nullptr,
     "Outbox despatch advice UBL XML retrieved successfully",
     Run<&S::GetUblXmlOutboxDespatch, Variant::UblXml>},
    {"OutboxDespatch_Preview", "DespatchAdviceOutboxPreview", nullptr,
     "Despatch advice preview generated successfully", Run<&S::DespatchAdviceOutboxPreview>},
    {"OutboxDespatch_GetFilter", "GetOutboxDespatchAdviceFilter", nullptr,
     "Outbox despatch advice filter retrieved successfully",
     Run<&S::GetOutboxDespatchAdviceFilter>},
    {"OutboxDespatch_SendMail", "SendMailDespatchAdvice", nullptr,
     "Despatch advice email sent successfully", Run<&S::SendMailDespatchAdvice>},
    {"OutboxDespatch_Delete", "DeleteDespatchAdvice", nullptr,
     "Despatch advice deleted successfully", Run<&S::DeleteDespatchAdvice>},
    {"OutboxDespatch_GetNewResponse", "GetAllNewOutboxDespatchAdviceResponse", nullptr,
     "New outbox despatch advice responses retrieved successfully",
     Run<&S::GetAllNewOutboxDespatchAdviceResponse, Variant::BlankParameters>},
    {"OutboxDespatch_MarkReadResponse", "IsMarkReadDespatchAdviceResponse", nullptr,
     "Despatch advice response marked as read successfully",
     Run<&S::IsMarkReadDespatchAdviceResponse>},
    {"OutboxDespatch_Send", "SendDespatch", nullptr, "Despatch sent successfully",
     Run<&S::SendDespatch>},
    {"OutboxDespatch_DownloadResponse", "DownloadOutboxDespatchAdviceResponse", nullptr,
     "Outbox despatch advice response downloaded successfully",
     Run<&S::DownloadOutboxDespatchAdviceResponse>},
    {"OutboxDespatch_GetReceiptAdvice", "GetUblInboxReceiptAdvice", nullptr,
     "UBL inbox receipt advice retrieved successfully", Run<&S::GetUblInboxReceiptAdvice>},
    {"OutboxDespatch_GetLogs", "GetLogs", nullptr, "Logs retrieved successfully", Run<&S::GetLogs>},
};

} // namespace

// The span views a namespace-scope constexpr array with static storage, so it stays valid for the
// whole run. A row added to the table shows up in the span, and its place in the table sets its
// match order. Download and Preview share one success text but run different operations,
// PreviewDespatchAdvice and DespatchAdviceOutboxPreview. The envelope name "GetLogs" also appears
// in the invoice table, so an envelope name alone does not tell the area.
std::span<const CommandRow> OutboxDespatchCommands() {
  return kOutboxDespatchCommands;
}

} // namespace vx
