/*
 * Lists the "General_" lookup commands over the GenelIslemler accessor, matched by exact name in
 * table order.
 */
#include "handlers/areas.h"
#include "handlers/command_pattern.h"

namespace vx {
namespace {

// Defaults to Plain. The three rows given BlankParameters accept empty or whitespace-only
// parameters as a default-constructed request, while GetPrefixLastDocNo needs JSON that parses.
template <auto Operation, Variant V = Variant::Plain>
constexpr CommandRunner Lookup = RunCommand<&IVornexaApiClient::GenelIslemler, Operation, V>;

// Tested in this order. "General_GetXsltList" names itself "GetXsltList" only in its
// invalid-JSON message.
constexpr CommandRow kGeneralCommands[] = {
    {"General_GetBankList", "GetBankList", nullptr, "Bank list retrieved successfully",
     Lookup<&IGenelIslemlerService::GetBankList, Variant::BlankParameters>},
    {"General_GetXsltList", "GetXsltTemplateList", "GetXsltList",
     "XSLT template list retrieved successfully",
     Lookup<&IGenelIslemlerService::GetXsltTemplateList, Variant::BlankParameters>},
    {"General_GetKontorInfo", "GetKontorInfo", nullptr, "Kontor info retrieved successfully",
     Lookup<&IGenelIslemlerService::GetKontorInfo, Variant::BlankParameters>},
    {"General_GetPrefixLastDocNo", "GetPrefixLastDocNo", nullptr,
     "Prefix last document number retrieved successfully",
     Lookup<&IGenelIslemlerService::GetPrefixLastDocNo>},
};

} // namespace

// Answers a span over the static table, valid for the whole program.
std::span<const CommandRow> GeneralCommands() {
  return kGeneralCommands;
}

} // namespace vx
