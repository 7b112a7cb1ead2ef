#include "handlers/taxpayer_handler.h"

#include "handlers/command_pattern.h"

namespace vx {
namespace {

template <auto Operation, Variant V = Variant::Plain>
constexpr CommandRunner Registry = RunCommand<&IVornexaApiClient::MukellefListesi, Operation, V>;

// Tested in this order.
constexpr CommandRow kTaxpayerCommands[] = {
    {"Taxpayer_Check", "CheckUser", nullptr, "User check completed successfully",
     Registry<&IMukellefListesiService::CheckUser>},
    {"Taxpayer_CheckDetail", "CheckUserDetail", nullptr, "User detail check completed successfully",
     Registry<&IMukellefListesiService::CheckUserDetail>},
    {"Taxpayer_GetUserList", "GetGibUserListFile", nullptr,
     "GIB user list file retrieved successfully",
     Registry<&IMukellefListesiService::GetGibUserListFile, Variant::BlankParameters>},
};

} // namespace

std::string TTaxpayerHandler::HandleTaxpayerMethods(IVornexaApiClient& client,
                                                    const std::string& authHeader,
                                                    std::string_view jsonData,
                                                    std::string_view method) {
  return RunCommandTable(kTaxpayerCommands, client, authHeader, jsonData, method);
}

std::span<const CommandRow> TTaxpayerHandler::Commands() {
  return kTaxpayerCommands;
}

} // namespace vx
