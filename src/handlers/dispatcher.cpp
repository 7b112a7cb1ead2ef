#include "handlers/dispatcher.h"

#include "client/api_client.h"
#include "handlers/areas.h"
#include "handlers/settings.h"
#include "runtime/json/value.h"

#include <exception>

namespace vx {
namespace {

std::string Dispatch(std::string_view method, std::string_view token, std::string_view jsonParams,
                     std::string_view baseUrl) {
  TVornexaApiClient client(baseUrl.empty() ? ProductionBaseUrl() : std::string(baseUrl));
  // The token is used as given: one that already starts with "Bearer " gets a second one.
  const std::string authHeader = token.empty() ? std::string() : "Bearer " + std::string(token);

  for (const CommandArea& area : CommandAreas()) {
    if (!method.starts_with(area.prefix))
      continue;
    std::string reply = RunCommandTable(area.rows, client, authHeader, jsonParams, method);
    if (reply.empty()) {
      return ErrorReplyText("Method implementation not found: " + std::string(method));
    }
    return reply;
  }
  return ErrorReplyText("Unsupported method: " + std::string(method));
}

} // namespace

std::string ErrorReplyText(std::string_view message) {
  auto reply = json::Value::MakeObject();
  reply->Add("status", json::Value::MakeString("error"));
  reply->Add("message", json::Value::MakeString(message));
  return json::Write(*reply);
}

std::string HandleApiCall(std::string_view method, std::string_view token,
                          std::string_view jsonParams, std::string_view baseUrl) {
  try {
    return Dispatch(method, token, jsonParams, baseUrl);
  } catch (const std::exception& e) {
    return ErrorReplyText(e.what());
  } catch (...) {
    return ErrorReplyText("");
  }
}

} // namespace vx
