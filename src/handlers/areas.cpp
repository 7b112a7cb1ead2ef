/*
 * Builds the one table of areas as a function-local static on first call. Each row pairs a name
 * prefix with that area's command rows, in dispatch order.
 */
#include "handlers/areas.h"

namespace vx {

std::span<const CommandArea> CommandAreas() {
  static const CommandArea kAreas[] = {
      {"Taxpayer_", TaxpayerCommands()},
      {"OutboxInvoice_", OutboxInvoiceCommands()},
      {"InboxInvoice_", InboxInvoiceCommands()},
      {"OutboxDespatch_", OutboxDespatchCommands()},
      {"InboxDespatch_", InboxDespatchCommands()},
      {"General_", GeneralCommands()},
      {"Dealer_", DealerCommands()},
  };
  return kAreas;
}

} // namespace vx
