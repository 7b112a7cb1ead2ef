#pragma once
// The outbound despatch-advice commands, "OutboxDespatch_...".
#include <string>
#include <string_view>

namespace vx {

class IVornexaApiClient;

struct TOutboxDespatchHandler {
  // Runs the command named `Method`; "" when it is none of this area's commands.
  static std::string HandleOutboxDespatchMethods(IVornexaApiClient& Client,
                                                 const std::string& AuthHeader,
                                                 std::string_view JsonData,
                                                 std::string_view Method);
};

} // namespace vx
