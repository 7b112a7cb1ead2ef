/*
 * Lists the outbound invoice commands as a constant table that OutboxInvoiceCommands hands out.
 * Each of the 19 rows pairs a command name with its envelope method name, a success message and a
 * runner bound to the client's GidenFaturaIslemleri accessor. No row sets the invalid-JSON column,
 * so every entry there is nullptr. Rows are matched in table order.
 */
#include "handlers/areas.h"
#include "handlers/command_pattern.h"

namespace vx {
namespace {

using Service = IGidenFaturaIslemleriService;

// V defaults to Variant::Plain. Six rows choose another: EttnListOrRefNoList for GetStatus,
// EttnOrRefNo for Get, EttnList for Cancel and DownloadFile, UblXml for GetUblXml, and Ettn for
// PreviewSimple. OutboxInvoice_Download uses the default, so PreviewInvoiceWithFileType runs with
// Plain.
template <auto Operation, Variant V = Variant::Plain>
constexpr CommandRunner Outbox = RunCommand<&IVornexaApiClient::GidenFaturaIslemleri, Operation, V>;

// Tested in this order. "OutboxInvoice_Download" names itself after the download although it
// runs the preview with a file type.
constexpr CommandRow kOutboxInvoiceCommands[] = {
    {"OutboxInvoice_Create", "CreateInvoice", nullptr, "Invoice created successfully",
     Outbox<&Service::CreateInvoice>},
    {"OutboxInvoice_CreateUbl", "CreateInvoiceUbl", nullptr, "UBL Invoice created successfully",
     Outbox<&Service::CreateInvoiceUbl>},
    {"OutboxInvoice_GetStatus", "GetOutboxInvoiceStatus", nullptr,
     "Invoice status retrieved successfully",
     Outbox<&Service::GetOutboxInvoiceStatus, Variant::EttnListOrRefNoList>},
    {"OutboxInvoice_Download", "DownloadInvoiceOutbox", nullptr,
     "Invoice preview generated successfully", Outbox<&Service::PreviewInvoiceWithFileType>},
    {"OutboxInvoice_Get", "GetInvoiceOutbox", nullptr, "Invoice outbox retrieved successfully",
     Outbox<&Service::GetInvoiceOutbox, Variant::EttnOrRefNo>},
    {"OutboxInvoice_GetFiltered", "GetOutboxInvoiceFilter", nullptr,
     "Invoice filter retrieved successfully", Outbox<&Service::GetOutboxInvoiceFilter>},
    {"OutboxInvoice_Cancel", "CancelInvoice", nullptr, "Invoice cancelled successfully",
     Outbox<&Service::CancelInvoice, Variant::EttnList>},
    {"OutboxInvoice_GetUblXml", "GetUblXmlOutboxInvoice", nullptr,
     "Outbox invoice UBL XML retrieved successfully",
     Outbox<&Service::GetUblXmlOutboxInvoice, Variant::UblXml>},
    {"OutboxInvoice_CreateEFis", "CreateEFisDocument", nullptr,
     "E-Fis document created successfully", Outbox<&Service::CreateEFisDocument>},
    {"OutboxInvoice_Preview", "OutboxInvoicePreview", nullptr,
     "Outbox invoice preview generated successfully", Outbox<&Service::OutboxInvoicePreview>},
    {"OutboxInvoice_PreviewSimple", "PreviewInvoice", nullptr,
     "Invoice preview generated successfully", Outbox<&Service::PreviewInvoice, Variant::Ettn>},
    {"OutboxInvoice_DownloadFile", "DownloadOutboxInvoice", nullptr,
     "Outbox invoice downloaded successfully",
     Outbox<&Service::DownloadOutboxInvoice, Variant::EttnList>},
    {"OutboxInvoice_SendMail", "SendMailInvoice", nullptr, "Invoice email sent successfully",
     Outbox<&Service::SendMailInvoice>},
    {"OutboxInvoice_Delete", "DeleteInvoice", nullptr, "Invoice deleted successfully",
     Outbox<&Service::DeleteInvoice>},
    {"OutboxInvoice_Send", "SendInvoice", nullptr, "Invoice sent successfully",
     Outbox<&Service::SendInvoice>},
    {"OutboxInvoice_Calculate", "CalculateInvoiceTotal", nullptr,
     "Invoice total calculated successfully", Outbox<&Service::CalculateInvoiceTotal>},
    {"OutboxInvoice_Transfer", "TransferInvoice", nullptr, "Invoice transferred successfully",
     Outbox<&Service::TransferInvoice>},
    {"OutboxInvoice_ConvertToDraft", "OutboxInboxToDraftInvoice", nullptr,
     "Invoice converted to draft successfully", Outbox<&Service::OutboxInboxToDraftInvoice>},
    {"OutboxInvoice_GetLogs", "GetLogs", nullptr, "Logs retrieved successfully",
     Outbox<&Service::GetLogs>},
};

} // namespace

// Returns a span over the static table, valid for the program's lifetime and never copied. Both
// Download and PreviewSimple report "Invoice preview generated successfully", so that text alone
// does not tell which of them ran. Row order here is the order in which command names are tested.
std::span<const CommandRow> OutboxInvoiceCommands() {
  return kOutboxInvoiceCommands;
}

} // namespace vx
