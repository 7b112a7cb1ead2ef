#pragma once
// The taxpayer registry commands, "Taxpayer_...".
#include <span>
#include <string>
#include <string_view>

namespace vx {

class IVornexaApiClient;
struct CommandRow;

struct TTaxpayerHandler {
  // Runs the command named `Method`; "" when it is none of this area's commands.
  static std::string HandleTaxpayerMethods(IVornexaApiClient& Client, const std::string& AuthHeader,
                                           std::string_view JsonData, std::string_view Method);
  // The area's commands, in the order their names are matched.
  static std::span<const CommandRow> Commands();
};

} // namespace vx
