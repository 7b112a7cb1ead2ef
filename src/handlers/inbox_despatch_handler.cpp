#include "handlers/inbox_despatch_handler.h"

#include "handlers/command_pattern.h"

namespace vx {
namespace {

// No commands yet.
constexpr std::span<const CommandRow> kInboxDespatchCommands{};

} // namespace

std::string TInboxDespatchHandler::HandleInboxDespatchMethods(IVornexaApiClient& Client,
                                                              const std::string& AuthHeader,
                                                              std::string_view JsonData,
                                                              std::string_view Method) {
  return RunCommandTable(kInboxDespatchCommands, Client, AuthHeader, JsonData, Method);
}

} // namespace vx
