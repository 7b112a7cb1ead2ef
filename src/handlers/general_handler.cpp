#include "handlers/general_handler.h"

#include "handlers/command_pattern.h"

namespace vx {
namespace {

// No commands yet.
constexpr std::span<const CommandRow> kGeneralCommands{};

} // namespace

std::string TGeneralHandler::HandleGeneralMethods(IVornexaApiClient& Client,
                                                  const std::string& AuthHeader,
                                                  std::string_view JsonData,
                                                  std::string_view Method) {
  return RunCommandTable(kGeneralCommands, Client, AuthHeader, JsonData, Method);
}

} // namespace vx
