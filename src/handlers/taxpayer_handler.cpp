#include "handlers/taxpayer_handler.h"

#include "handlers/command_pattern.h"

namespace vx {
namespace {

// No commands yet.
constexpr std::span<const CommandRow> kTaxpayerCommands{};

} // namespace

std::string TTaxpayerHandler::HandleTaxpayerMethods(IVornexaApiClient& Client,
                                                    const std::string& AuthHeader,
                                                    std::string_view JsonData,
                                                    std::string_view Method) {
  return RunCommandTable(kTaxpayerCommands, Client, AuthHeader, JsonData, Method);
}

} // namespace vx
