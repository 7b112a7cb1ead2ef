// Prints the commands of the generic call as a Markdown table (command, envelope "method",
// request record, response record), straight from the area command tables, for the README.
// Fails when a row cannot name its record types.
#include "handlers/command_pattern.h"
#include "handlers/dealer_handler.h"
#include "handlers/general_handler.h"
#include "handlers/inbox_despatch_handler.h"
#include "handlers/inbox_invoice_handler.h"
#include "handlers/outbox_despatch_handler.h"
#include "handlers/outbox_invoice_handler.h"
#include "handlers/taxpayer_handler.h"

#include <cstdio>
#include <span>

int main() {
  using Table = std::span<const vx::CommandRow> (*)();
  // The dispatcher's order of areas.
  constexpr Table kTables[] = {
      &vx::TTaxpayerHandler::Commands,      &vx::TOutboxInvoiceHandler::Commands,
      &vx::TInboxInvoiceHandler::Commands,  &vx::TOutboxDespatchHandler::Commands,
      &vx::TInboxDespatchHandler::Commands, &vx::TGeneralHandler::Commands,
      &vx::TDealerHandler::Commands,
  };

  std::printf("| Command | Envelope \"method\" | Parameters (request record) | Answer under "
              "\"response\" (response record) |\n|---|---|---|---|\n");
  int unnamed = 0;
  for (const Table table : kTables) {
    for (const vx::CommandRow& row : table()) {
      const vx::CommandTypes types = row.run.Types();
      if (types.request.empty() || types.response.empty()) {
        std::fprintf(stderr, "%s: the row's runner names no record types\n", row.name);
        ++unnamed;
      }
      std::printf("| `%s` | `%s` | `%.*s` | `%.*s` |\n", row.name, row.method,
                  static_cast<int>(types.request.size()), types.request.data(),
                  static_cast<int>(types.response.size()), types.response.data());
    }
  }
  return unnamed == 0 ? 0 : 1;
}
