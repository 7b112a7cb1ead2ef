#pragma once
// The outbound invoice commands, "OutboxInvoice_...".
#include <string>
#include <string_view>

namespace vx {

class IVornexaApiClient;

struct TOutboxInvoiceHandler {
  // Runs the command named `Method`; "" when it is none of this area's commands.
  static std::string HandleOutboxInvoiceMethods(IVornexaApiClient& Client,
                                                const std::string& AuthHeader,
                                                std::string_view JsonData, std::string_view Method);
};

} // namespace vx
