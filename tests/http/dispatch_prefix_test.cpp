/*
 * Calls ApiCallText with names that match no command, compares each reply's exact text, and checks
 * that the loopback server got no request. A name without one of seven prefixes gets "Unsupported
 * method", and the prefixes are matched with their exact case and no leading space. A known prefix
 * with an unknown action gets "Method implementation not found". In both replies the name appears
 * JSON-escaped.
 */
#include "support/loopback_server.h"
#include "support/reply_text.h"

#include <gtest/gtest.h>
#include <string>

namespace vx {
namespace {

struct DispatchCase {
  std::string method;
  std::string expected;
};

// Takes the name already JSON-escaped, as it sits inside the reply's message string.
std::string Unsupported(std::string_view escapedName) {
  return R"({"status":"error","message":"Unsupported method: )" + std::string(escapedName) + "\"}";
}

std::string NotFound(std::string_view escapedName) {
  return R"({"status":"error","message":"Method implementation not found: )" +
         std::string(escapedName) + "\"}";
}

class DispatchTest : public ::testing::Test {
protected:
  // Names that reach no command must not send anything.
  void ExpectReplies(const std::vector<DispatchCase>& cases) {
    for (const DispatchCase& c : cases) {
      SCOPED_TRACE(c.method);
      EXPECT_EQ(test::ApiCallText(c.method, "token", "{}", server_.BaseUrl()), c.expected);
    }
    // This is checked once, after all cases: none of the names may reach the server.
    EXPECT_EQ(server_.RequestCount(), 0u);
  }

  test::LoopbackServer server_;
};

TEST_F(DispatchTest, NamesWithoutKnownPrefixAreUnsupported) {
  ExpectReplies({
      {"", Unsupported("")},
      {"Nope", Unsupported("Nope")},
      {"OutboxInvoice", Unsupported("OutboxInvoice")},
      {"outboxInvoice_Create", Unsupported("outboxInvoice_Create")},
      {"OUTBOXINVOICE_Create", Unsupported("OUTBOXINVOICE_Create")},
      {"Outboxinvoice_Create", Unsupported("Outboxinvoice_Create")},
      {"taxpayer_Check", Unsupported("taxpayer_Check")},
      {" Taxpayer_Check", Unsupported(" Taxpayer_Check")},
      {"Dealer-Login", Unsupported("Dealer-Login")},
      {"Invoice_Create", Unsupported("Invoice_Create")},
  });
}

TEST_F(DispatchTest, EveryPrefixReachesItsAreaWhichRejectsUnknownActions) {
  std::vector<DispatchCase> cases;
  // Covers all seven area prefixes, each with an empty, an unknown and a lower-case action.
  for (const char* prefix : {"Taxpayer_", "OutboxInvoice_", "InboxInvoice_", "OutboxDespatch_",
                             "InboxDespatch_", "General_", "Dealer_"}) {
    for (const char* action : {"", "NoSuchCommand", "create"}) {
      const std::string name = std::string(prefix) + action;
      cases.push_back({name, NotFound(name)});
    }
  }
  // A trailing space, or a second prefix after the first, still lands in the first prefix's area.
  cases.push_back({"OutboxInvoice_Create ", NotFound("OutboxInvoice_Create ")});
  cases.push_back({"OutboxInvoice_Taxpayer_", NotFound("OutboxInvoice_Taxpayer_")});
  ExpectReplies(cases);
}

TEST_F(DispatchTest, OwnRepliesEscapeTheName) {
  ExpectReplies({
      {"Say \"hi\"\\", Unsupported(R"(Say \"hi\"\\)")},
      {"Dealer_\"x\"", NotFound(R"(Dealer_\"x\")")},
      {"General_a\nb\tc\x01", NotFound(R"(General_a\nb\tc\u0001)")},
      {"Taxpayer_Ğüş", NotFound("Taxpayer_Ğüş")},
  });
}

TEST_F(DispatchTest, EmptyTokenAndParametersChangeNothingForUnknownNames) {
  EXPECT_EQ(test::ApiCallText("Nope", "", "", server_.BaseUrl()), Unsupported("Nope"));
  // Even with invalid parameters and an empty base URL, the reply names the missing
  // implementation.
  EXPECT_EQ(test::ApiCallText("General_Nope", "", "not json", ""), NotFound("General_Nope"));
  EXPECT_EQ(server_.RequestCount(), 0u);
}

} // namespace
} // namespace vx
