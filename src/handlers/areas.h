#pragma once
// The command areas of the generic call. A command's name begins with its area's prefix
// ("OutboxInvoice_Create"); each area's source file holds the area's command rows, and the one
// table of areas below serves the dispatcher, the command listing and the tests.
#include "handlers/command_row.h"

#include <span>
#include <string>
#include <string_view>

namespace vx {

struct CommandArea {
  std::string_view prefix;          // "OutboxInvoice_"
  std::span<const CommandRow> rows; // matched in this order
};

// Every area, in the order the dispatcher tests the prefixes; the first that matches wins.
std::span<const CommandArea> CommandAreas();

// Each area's rows, defined in the area's own source file.
std::span<const CommandRow> TaxpayerCommands();
std::span<const CommandRow> OutboxInvoiceCommands();
std::span<const CommandRow> InboxInvoiceCommands();
std::span<const CommandRow> OutboxDespatchCommands();
std::span<const CommandRow> InboxDespatchCommands();
std::span<const CommandRow> GeneralCommands();
std::span<const CommandRow> DealerCommands();

// An area's entry point: runs the command named `method` among the area's rows and answers its
// reply envelope, or nullptr when it is none of them.
using AreaEntry = json::ValuePtr(IVornexaApiClient& client, const std::string& authHeader,
                                 std::string_view jsonData, std::string_view method);

template <std::span<const CommandRow> (*Rows)()>
json::ValuePtr RunArea(IVornexaApiClient& client, const std::string& authHeader,
                       std::string_view jsonData, std::string_view method) {
  return RunCommandTable(Rows(), client, authHeader, jsonData, method);
}

// The handler classes give each area's entry point its own name; all of them are RunArea over
// the area's rows.
struct TTaxpayerHandler {
  static constexpr AreaEntry& HandleTaxpayerMethods = RunArea<&TaxpayerCommands>;
};
struct TOutboxInvoiceHandler {
  static constexpr AreaEntry& HandleOutboxInvoiceMethods = RunArea<&OutboxInvoiceCommands>;
};
struct TInboxInvoiceHandler {
  static constexpr AreaEntry& HandleInboxInvoiceMethods = RunArea<&InboxInvoiceCommands>;
};
struct TOutboxDespatchHandler {
  static constexpr AreaEntry& HandleOutboxDespatchMethods = RunArea<&OutboxDespatchCommands>;
};
struct TInboxDespatchHandler {
  static constexpr AreaEntry& HandleInboxDespatchMethods = RunArea<&InboxDespatchCommands>;
};
struct TGeneralHandler {
  static constexpr AreaEntry& HandleGeneralMethods = RunArea<&GeneralCommands>;
};
struct TDealerHandler {
  static constexpr AreaEntry& HandleDealerMethods = RunArea<&DealerCommands>;
};

} // namespace vx
