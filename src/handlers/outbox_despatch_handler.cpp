#include "handlers/outbox_despatch_handler.h"

#include "handlers/command_pattern.h"

namespace vx {
namespace {

// No commands yet.
constexpr std::span<const CommandRow> kOutboxDespatchCommands{};

} // namespace

std::string TOutboxDespatchHandler::HandleOutboxDespatchMethods(IVornexaApiClient& Client,
                                                                const std::string& AuthHeader,
                                                                std::string_view JsonData,
                                                                std::string_view Method) {
  return RunCommandTable(kOutboxDespatchCommands, Client, AuthHeader, JsonData, Method);
}

} // namespace vx
