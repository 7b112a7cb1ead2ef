#pragma once
// The general lookup commands, "General_...".
#include <string>
#include <string_view>

namespace vx {

class IVornexaApiClient;

struct TGeneralHandler {
  // Runs the command named `Method`; "" when it is none of this area's commands.
  static std::string HandleGeneralMethods(IVornexaApiClient& Client, const std::string& AuthHeader,
                                          std::string_view JsonData, std::string_view Method);
};

} // namespace vx
