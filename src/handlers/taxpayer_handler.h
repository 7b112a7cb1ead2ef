#pragma once
// The taxpayer registry commands, "Taxpayer_...".
#include <span>
#include <string>
#include <string_view>

namespace vx {

class IVornexaApiClient;
struct CommandRow;

struct TTaxpayerHandler {
  // Runs the command named `method`; "" when it is none of this area's commands.
  static std::string HandleTaxpayerMethods(IVornexaApiClient& client, const std::string& authHeader,
                                           std::string_view jsonData, std::string_view method);
  // The area's commands, in the order their names are matched.
  static std::span<const CommandRow> Commands();
};

} // namespace vx
