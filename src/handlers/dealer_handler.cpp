#include "handlers/dealer_handler.h"

#include "handlers/command_pattern.h"

namespace vx {
namespace {

// No commands yet.
constexpr std::span<const CommandRow> kDealerCommands{};

} // namespace

std::string TDealerHandler::HandleDealerMethods(IVornexaApiClient& Client,
                                                const std::string& AuthHeader,
                                                std::string_view JsonData,
                                                std::string_view Method) {
  return RunCommandTable(kDealerCommands, Client, AuthHeader, JsonData, Method);
}

} // namespace vx
