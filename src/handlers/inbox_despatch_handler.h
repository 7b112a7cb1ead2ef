#pragma once
// The inbound despatch-advice commands, "InboxDespatch_...".
#include <string>
#include <string_view>

namespace vx {

class IVornexaApiClient;

struct TInboxDespatchHandler {
  // Runs the command named `Method`; "" when it is none of this area's commands.
  static std::string HandleInboxDespatchMethods(IVornexaApiClient& Client,
                                                const std::string& AuthHeader,
                                                std::string_view JsonData, std::string_view Method);
};

} // namespace vx
