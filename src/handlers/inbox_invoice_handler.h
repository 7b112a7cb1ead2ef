#pragma once
// The inbound invoice commands, "InboxInvoice_...".
#include <string>
#include <string_view>

namespace vx {

class IVornexaApiClient;

struct TInboxInvoiceHandler {
  // Runs the command named `Method`; "" when it is none of this area's commands.
  static std::string HandleInboxInvoiceMethods(IVornexaApiClient& Client,
                                               const std::string& AuthHeader,
                                               std::string_view JsonData, std::string_view Method);
};

} // namespace vx
