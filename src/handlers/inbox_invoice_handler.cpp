/*
 * Lists the inbound invoice commands over the GelenFaturaIslemleri service, matched by exact name
 * in table order. GetUblXml requires a non-empty Ettn() and rewrites the answer's "data" text to
 * line-broken base64. GetNew and GetArchive take blank parameters as a default request. Download
 * requires Ettn() or RefNo(), and the other rows only need parameters that parse.
 */
#include "handlers/areas.h"
#include "handlers/command_pattern.h"

namespace vx {
namespace {

using Service = IGelenFaturaIslemleriService;

// Plain by default: the bearer token is stripped and set on the client, and the parsed request
// goes to the operation with no identifier check. A null answer from any operation, GetLogs for
// instance, gives an error envelope under the row's method with "API response is null or invalid".
template <auto Operation, Variant V = Variant::Plain>
constexpr CommandRunner Inbox = RunCommand<&IVornexaApiClient::GelenFaturaIslemleri, Operation, V>;

// Tested in this order. "InboxInvoice_Download" runs the preview under its own name, and
// "InboxInvoice_SendResponse" names yet another operation when its parameters do not parse.
constexpr CommandRow kInboxInvoiceCommands[] = {
    {"InboxInvoice_GetUblXml", "GetUblXmlInboxInvoice", nullptr,
     "Invoice UBL XML retrieved successfully",
     Inbox<&Service::GetUblXmlInboxInvoice, Variant::UblXml>},
    {"InboxInvoice_GetNew", "GetAllNewInboxInvoice", nullptr,
     "Inbox invoices retrieved successfully",
     Inbox<&Service::GetAllNewInboxInvoice, Variant::BlankParameters>},
    {"InboxInvoice_GetFiltered", "GetInboxInvoiceFilter", nullptr,
     "Inbox invoice filter retrieved successfully", Inbox<&Service::GetInboxInvoiceFilter>},
    {"InboxInvoice_GetDetail", "GetInboxInvoiceDetail", nullptr,
     "Inbox invoice detail retrieved successfully", Inbox<&Service::GetInboxInvoiceDetail>},
    {"InboxInvoice_Download", "DownloadInvoiceInbox", nullptr,
     "Inbox invoice preview generated successfully",
     Inbox<&Service::PreviewInboxInvoice, Variant::EttnOrRefNo>},
    {"InboxInvoice_SendResponse", "SendInvoiceResponse", "ReplyToInboxInvoice",
     "Invoice response sent successfully", Inbox<&Service::SendInvoiceResponse>},
    {"InboxInvoice_GetArchive", "GetAllArchiveInboxInvoice", nullptr,
     "Archive inbox invoices retrieved successfully",
     Inbox<&Service::GetAllArchiveInboxInvoice, Variant::BlankParameters>},
    {"InboxInvoice_MarkRead", "IsMarkReadInvoice", nullptr, "Invoice marked as read successfully",
     Inbox<&Service::IsMarkReadInvoice>},
    {"InboxInvoice_GetStatus", "GetInboxInvoiceStatus", nullptr,
     "Invoice status retrieved successfully", Inbox<&Service::GetInboxInvoiceStatus>},
    {"InboxInvoice_Transfer", "TransferInvoice", nullptr, "Invoice transferred successfully",
     Inbox<&Service::TransferInvoice>},
    {"InboxInvoice_GetLogs", "GetLogs", nullptr, "Logs retrieved successfully",
     Inbox<&Service::GetLogs>},
};

} // namespace

// Answers a span over the static table, valid for the whole program.
std::span<const CommandRow> InboxInvoiceCommands() {
  return kInboxInvoiceCommands;
}

} // namespace vx
