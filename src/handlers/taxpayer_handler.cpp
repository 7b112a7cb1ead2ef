/*
 * Lists the three taxpayer registry commands that TaxpayerCommands hands out. Each row is bound to
 * the client's MukellefListesi accessor and one IMukellefListesiService operation, and the rows
 * are tested in table order.
 */
#include "handlers/areas.h"
#include "handlers/command_pattern.h"

namespace vx {
namespace {

// V defaults to Variant::Plain. Only GetGibUserListFile overrides it, with BlankParameters;
// CheckUser and CheckUserDetail run with Plain.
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

std::span<const CommandRow> TaxpayerCommands() {
  return kTaxpayerCommands;
}

} // namespace vx
