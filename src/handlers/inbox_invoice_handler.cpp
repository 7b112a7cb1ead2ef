#include "handlers/inbox_invoice_handler.h"

#include "handlers/command_pattern.h"

namespace vx {
namespace {

// No commands yet.
constexpr std::span<const CommandRow> kInboxInvoiceCommands{};

} // namespace

std::string TInboxInvoiceHandler::HandleInboxInvoiceMethods(IVornexaApiClient& Client,
                                                            const std::string& AuthHeader,
                                                            std::string_view JsonData,
                                                            std::string_view Method) {
  return RunCommandTable(kInboxInvoiceCommands, Client, AuthHeader, JsonData, Method);
}

} // namespace vx
