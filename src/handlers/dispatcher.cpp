/*
 * Turns one host call into a reply tree. It builds a client for the base URL, forms the bearer
 * header, picks the first area whose prefix starts the method name and runs that area's table.
 * Every failure, including one thrown outside a command, ends as a bare error object.
 */
#include "handlers/dispatcher.h"

#include "client/api_client.h"
#include "client/settings.h"
#include "handlers/areas.h"
#include "runtime/json/value.h"

#include <exception>

namespace vx {
namespace {

json::ValuePtr Dispatch(std::string_view method, std::string_view token,
                        std::string_view jsonParams, std::string_view baseUrl) {
  // A fresh client per call; an empty baseUrl reads the production URL from the environment each
  // time.
  TVornexaApiClient client(baseUrl.empty() ? ProductionBaseUrl() : std::string(baseUrl));
  // The token is used as given: one that already starts with "Bearer " gets a second one.
  const std::string authHeader = token.empty() ? std::string() : "Bearer " + std::string(token);

  for (const CommandArea& area : CommandAreas()) {
    if (!method.starts_with(area.prefix))
      continue;
    if (json::ValuePtr reply = RunCommandTable(area.rows, client, authHeader, jsonParams, method))
      return reply;
    // A known prefix stops the search: "Dealer_Foo" answers "Method implementation not found:
    // Dealer_Foo" without trying later areas, while "Foo" falls through to "Unsupported method".
    return BareErrorReply("Method implementation not found: " + std::string(method));
  }
  return BareErrorReply("Unsupported method: " + std::string(method));
}

} // namespace

json::ValuePtr BareErrorReply(std::string_view message) {
  auto reply = json::Value::MakeObject();
  reply->Add("status", json::Value::MakeString("error"));
  reply->Add("message", json::Value::MakeString(message));
  return reply;
}

json::ValuePtr HandleApiCall(std::string_view method, std::string_view token,
                             std::string_view jsonParams, std::string_view baseUrl) {
  try {
    return Dispatch(method, token, jsonParams, baseUrl);
  } catch (const std::exception& e) {
    return BareErrorReply(e.what());
  } catch (...) {
    return BareErrorReply("");
  }
}

} // namespace vx
