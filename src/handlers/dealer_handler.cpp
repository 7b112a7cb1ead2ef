/*
 * Lists the dealer commands: each row ties a "Dealer_" name to an operation of one of three dealer
 * services, each reached through its own client accessor. RunCommandTable matches rows in table
 * order, and the row's runner parses the JSON into the operation's request type, calls the service
 * and wraps the answer in the row's envelope.
 */
#include "handlers/areas.h"
#include "handlers/command_pattern.h"

namespace vx {
namespace {

// The DealerLogin variant leaves the client's access token unset and checks no identifiers. The
// parameters must still parse, since only BlankParameters accepts blank ones.
template <auto Operation>
constexpr CommandRunner Login =
    RunCommand<&IVornexaApiClient::BayiGirisIslemleri, Operation, Variant::DealerLogin>;
// Plain variant: the stripped bearer token is set on the client and no identifiers are checked.
template <auto Operation>
constexpr CommandRunner Dealer = RunCommand<&IVornexaApiClient::BayiIslemleri, Operation>;
// Same as Dealer, but through the BayiFirmaIslemleri accessor.
template <auto Operation>
constexpr CommandRunner Company = RunCommand<&IVornexaApiClient::BayiFirmaIslemleri, Operation>;

// Tested in this order. Login and refresh keep the call's configuration without a token: the
// bearer text travels only as "Header". "Dealer_GetAllCredits" and "Dealer_PartnerContract"
// take member-less requests but still insist on a JSON object.
constexpr CommandRow kDealerCommands[] = {
    {"Dealer_Login", "BayiLogin", nullptr, "Bayi login completed successfully",
     Login<&IBayiGirisIslemleriService::BayiLogin>},
    {"Dealer_RefreshToken", "BayiRefreshToken", nullptr,
     "Bayi token refresh completed successfully",
     Login<&IBayiGirisIslemleriService::BayiRefreshToken>},
    {"Dealer_CreateFirma", "CreateFirma", nullptr, "Firma created successfully",
     Company<&IBayiFirmaIslemleriService::CreateFirma>},
    {"Dealer_GetAllCredits", "GetAllCredits", "GetFirmaKontorList",
     "Firma kontor list retrieved successfully",
     Company<&IBayiFirmaIslemleriService::GetAllCredits>},
    {"Dealer_PartnerContract", "PartnerContract", nullptr,
     "Partner contract retrieved successfully", Dealer<&IBayiIslemleriService::PartnerContract>},
    {"Dealer_AddCredits", "AddCredits", nullptr, "Credits added successfully",
     Company<&IBayiFirmaIslemleriService::AddCredits>},
    {"Dealer_GetCreditsByIdentifier", "GetCreditsByIdentifier", nullptr,
     "Credits by identifier retrieved successfully",
     Company<&IBayiFirmaIslemleriService::GetCreditsByIdentifier>},
    {"Dealer_GetActivationStatus", "GetActivationStatus", nullptr,
     "Activation status retrieved successfully",
     Company<&IBayiFirmaIslemleriService::GetActivationStatus>},
    {"Dealer_CreateActivation", "CreateActivation", nullptr, "Activation created successfully",
     Company<&IBayiFirmaIslemleriService::CreateActivation>},
    {"Dealer_UpdateActivation", "UpdateActivation", nullptr, "Activation updated successfully",
     Company<&IBayiFirmaIslemleriService::UpdateActivation>},
};

} // namespace

// The span views the static table, so it stays valid for the program's lifetime.
std::span<const CommandRow> DealerCommands() {
  return kDealerCommands;
}

} // namespace vx
