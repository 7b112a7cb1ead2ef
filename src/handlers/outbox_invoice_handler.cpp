#include "handlers/outbox_invoice_handler.h"

#include "handlers/command_pattern.h"

namespace vx {
namespace {

// No commands yet.
constexpr std::span<const CommandRow> kOutboxInvoiceCommands{};

} // namespace

std::string TOutboxInvoiceHandler::HandleOutboxInvoiceMethods(IVornexaApiClient& Client,
                                                              const std::string& AuthHeader,
                                                              std::string_view JsonData,
                                                              std::string_view Method) {
  return RunCommandTable(kOutboxInvoiceCommands, Client, AuthHeader, JsonData, Method);
}

} // namespace vx
