// The table of areas: every command is reached through its own area and only there, and each
// named entry point runs its own area's commands.
#include "client/api_client.h"
#include "handlers/areas.h"
#include "support/reply_text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>

namespace vx {
namespace {

TEST(CommandAreas, EveryCommandIsReachedThroughItsOwnArea) {
  const auto areas = CommandAreas();
  std::set<std::string_view> names;
  for (const CommandArea& area : areas) {
    EXPECT_FALSE(area.rows.empty()) << area.prefix;
    for (const CommandRow& row : area.rows) {
      const std::string_view name = row.name;
      SCOPED_TRACE(name);
      // The dispatcher hands a name to the first area whose prefix it begins with.
      const auto first = std::find_if(areas.begin(), areas.end(), [name](const CommandArea& a) {
        return name.starts_with(a.prefix);
      });
      ASSERT_NE(first, areas.end());
      EXPECT_EQ(first->prefix, area.prefix);
      EXPECT_GT(name.size(), area.prefix.size());
      // A second row of one name would never run.
      EXPECT_TRUE(names.insert(name).second);
    }
  }
  EXPECT_EQ(names.size(), 80u);
}

struct EntryCase {
  std::string_view prefix;
  AreaEntry& entry;
};

const EntryCase kEntries[] = {
    {"Taxpayer_", TTaxpayerHandler::HandleTaxpayerMethods},
    {"OutboxInvoice_", TOutboxInvoiceHandler::HandleOutboxInvoiceMethods},
    {"InboxInvoice_", TInboxInvoiceHandler::HandleInboxInvoiceMethods},
    {"OutboxDespatch_", TOutboxDespatchHandler::HandleOutboxDespatchMethods},
    {"InboxDespatch_", TInboxDespatchHandler::HandleInboxDespatchMethods},
    {"General_", TGeneralHandler::HandleGeneralMethods},
    {"Dealer_", TDealerHandler::HandleDealerMethods},
};

// Parameters that do not parse stop every command before anything is sent, with its own
// invalid-JSON reply; a name the area does not hold gives no reply.
TEST(CommandAreas, EachEntryPointRunsOnlyItsOwnAreasCommands) {
  TVornexaApiClient client("http://127.0.0.1:9/");
  for (const EntryCase& c : kEntries) {
    SCOPED_TRACE(c.prefix);
    for (const CommandArea& area : CommandAreas()) {
      for (const CommandRow& row : area.rows) {
        const std::string reply =
            test::ReplyText(c.entry(client, "Bearer t", "not json", row.name));
        if (area.prefix == c.prefix) {
          EXPECT_NE(reply.find("Invalid JSON data for "), std::string::npos) << row.name;
        } else {
          EXPECT_EQ(reply, "") << row.name;
        }
      }
    }
    EXPECT_EQ(c.entry(client, "", "{}", std::string(c.prefix) + "NoSuchCommand"), nullptr);
  }
}

} // namespace
} // namespace vx
