#include "handlers/dispatcher.h"

#include "client/api_client.h"
#include "handlers/dealer_handler.h"
#include "handlers/general_handler.h"
#include "handlers/inbox_despatch_handler.h"
#include "handlers/inbox_invoice_handler.h"
#include "handlers/outbox_despatch_handler.h"
#include "handlers/outbox_invoice_handler.h"
#include "handlers/settings.h"
#include "handlers/taxpayer_handler.h"
#include "runtime/json/value.h"

#include <exception>

namespace vx {
namespace {

using AreaHandler = std::string (*)(IVornexaApiClient& client, const std::string& authHeader,
                                    std::string_view jsonData, std::string_view method);

struct Area {
  std::string_view prefix;
  AreaHandler handle;
};

// Tested in this order; the first prefix that matches wins.
constexpr Area kAreas[] = {
    {"Taxpayer_", &TTaxpayerHandler::HandleTaxpayerMethods},
    {"OutboxInvoice_", &TOutboxInvoiceHandler::HandleOutboxInvoiceMethods},
    {"InboxInvoice_", &TInboxInvoiceHandler::HandleInboxInvoiceMethods},
    {"OutboxDespatch_", &TOutboxDespatchHandler::HandleOutboxDespatchMethods},
    {"InboxDespatch_", &TInboxDespatchHandler::HandleInboxDespatchMethods},
    {"General_", &TGeneralHandler::HandleGeneralMethods},
    {"Dealer_", &TDealerHandler::HandleDealerMethods},
};

std::string Dispatch(std::string_view method, std::string_view token, std::string_view jsonParams,
                     std::string_view baseUrl) {
  TVornexaApiClient client(baseUrl.empty() ? ProductionBaseUrl() : std::string(baseUrl));
  // The token is used as given: one that already starts with "Bearer " gets a second one.
  const std::string authHeader = token.empty() ? std::string() : "Bearer " + std::string(token);

  for (const Area& area : kAreas) {
    if (!method.starts_with(area.prefix))
      continue;
    std::string reply = area.handle(client, authHeader, jsonParams, method);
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
