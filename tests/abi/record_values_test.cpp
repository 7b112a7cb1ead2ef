// How values in the host's parameters and in the service's answers become records and JSON text
// again, end to end: nothing that is not JSON goes out, and nothing the service sent is lost.
#include "abi/host.h"
#include "support/loopback_server.h"
#include "support/time_zone.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace vx::test {
namespace {

// One host call through VornexaApiCall, the answer the fake service gives to it, and what must go
// out and come back.
struct Case {
  const char* name;
  const char16_t* method;
  const char16_t* params;
  const char* path;
  const char* answer;              // the service's answer
  std::optional<std::string> body; // what the service is sent; nullopt: nothing is sent
  // The full text the host must receive, compared whole.
  const char16_t* reply;
};

// Worked cases. 9999-12-31T23:59:59-12:00 is twelve hours later in UTC, so it is written with a
// sign and six year digits as +010000-01-01T11:59:59.000Z. 9e308 is beyond a double: in parameters
// nothing is sent, and in an answer the request goes out but the host gets an error. An
// underflowing exponent reads as 0. The largest double comes back in E form. Numbers under text
// members keep their literal text, though 1.50 in a text list becomes "1.5". Parameters with only
// unknown or empty-named members send {}.
const Case kCases[] = {
    {"a date with one of its two dashes is no time", u"Dealer_CreateActivation",
     u"{\"activationDate\":\"2024-0115\"}", "/api/IntegrationFirma/CreateActivation", "{}",
     std::nullopt,
     u"{\"status\":\"error\",\"method\":\"CreateActivation\",\"message\":\"Value 2024-0115 is not "
     u"a valid datetime\"}"},
    {"a date-time whose UTC year has five digits", u"Dealer_CreateActivation",
     u"{\"activationDate\":\"9999-12-31T23:59:59-12:00\"}",
     "/api/IntegrationFirma/CreateActivation", "{}",
     R"({"activationDate":"+010000-01-01T11:59:59.000Z"})",
     u"{\"status\":\"success\",\"method\":\"CreateActivation\",\"response\":{},"
     u"\"message\":\"Activation created successfully\"}"},
    {"a number too large for a double in parameters", u"OutboxInvoice_Create",
     u"{\"itemDto\":[{\"currencyRate\":9e308}]}", "/api/IntegrationGidenFatura/Create", "{}",
     std::nullopt,
     u"{\"status\":\"error\",\"method\":\"CreateInvoice\",\"message\":\"'9e308' is not a valid "
     u"floating point value\"}"},
    {"a number too large for a double in an answer", u"Dealer_PartnerContract", u"{}",
     "/api/IntegrationBayi/PartnerContract", R"({"contractList":[{"balance":9e308}]})", "{}",
     u"{\"status\":\"error\",\"method\":\"PartnerContract\",\"message\":\"'9e308' is not a valid "
     u"floating point value\"}"},
    {"a number too small for a double reads as zero", u"Dealer_PartnerContract", u"{}",
     "/api/IntegrationBayi/PartnerContract",
     R"({"contractList":[{"balance":0.1e-9223372036854775808}]})", "{}",
     u"{\"status\":\"success\",\"method\":\"PartnerContract\",\"response\":{\"contractList\":[{"
     u"\"balance\":0}]},\"message\":\"Partner contract retrieved successfully\"}"},
    {"the largest double in an answer is written so that it reads back", u"Dealer_PartnerContract",
     u"{}", "/api/IntegrationBayi/PartnerContract",
     R"({"contractList":[{"balance":1.7976931348623157e308},{"balance":-1.7976931348623157E308}]})",
     "{}",
     u"{\"status\":\"success\",\"method\":\"PartnerContract\",\"response\":{\"contractList\":[{"
     u"\"balance\":1.7976931348623157E308},{\"balance\":-1.7976931348623157E308}]},\"message\":"
     u"\"Partner contract retrieved successfully\"}"},
    {"an integer beyond 64 bits under a text member", u"OutboxInvoice_Get", u"{\"ettn\":\"E1\"}",
     "/api/IntegrationGidenFatura/GetInvoiceOutbox",
     R"({"status":true,"message":12345678901234567890})", R"({"ettn":"E1"})",
     u"{\"status\":\"success\",\"method\":\"GetInvoiceOutbox\",\"response\":{\"status\":true,"
     u"\"message\":\"12345678901234567890\"},\"message\":\"12345678901234567890\"}"},
    {"a number beyond double's range under a text member", u"OutboxInvoice_Get",
     u"{\"ettn\":\"E1\"}", "/api/IntegrationGidenFatura/GetInvoiceOutbox",
     R"({"status":true,"message":1.8e308})", R"({"ettn":"E1"})",
     u"{\"status\":\"success\",\"method\":\"GetInvoiceOutbox\",\"response\":{\"status\":true,"
     u"\"message\":\"1.8e308\"},\"message\":\"1.8e308\"}"},
    {"numbers of any size in a text list", u"OutboxInvoice_Create", u"{\"itemDto\":[]}",
     "/api/IntegrationGidenFatura/Create",
     R"({"status":true,"errorList":[12345678901234567890,-1.8e308,1.50]})", R"({"itemDto":[]})",
     u"{\"status\":\"success\",\"method\":\"CreateInvoice\",\"response\":{\"status\":true,"
     u"\"errorList\":[\"12345678901234567890\",\"-1.8e308\",\"1.5\"]},\"message\":\"Invoice "
     u"created successfully\"}"},
    {"a request without members sends an empty object", u"Taxpayer_GetUserList",
     u"{\"identifier\":1,\"\":[2]}", "/api/IntegrationGibKullaniciListe/GetGibUserListFile", "{}",
     "{}",
     u"{\"status\":\"success\",\"method\":\"GetGibUserListFile\",\"response\":{},\"message\":\"GIB "
     u"user list file retrieved successfully\"}"},
    {"an answer item without members reaches the host whole", u"OutboxDespatch_Get",
     u"{\"ettn\":\"E1\"}", "/api/IntegrationGidenIrsaliye/GetDespatchAdviceOutbox",
     R"({"data":[{"":1,"a":{"":2}}]})", R"({"ettn":"E1"})",
     u"{\"status\":\"success\",\"method\":\"GetDespatchAdviceOutbox\",\"response\":{\"data\":[{"
     u"\"\":1,\"a\":{\"\":2}}]},\"message\":\"Despatch advice outbox retrieved successfully\"}"},
};

TEST(RecordValues, TravelAsValidJsonAndWhole) {
  LoopbackServer server;
  // Both endpoints are the same server, so the flag makes no difference here.
  EndpointEnvironment environment(server.BaseUrl(), server.BaseUrl());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    server.Route(c.path, Reply::Json(c.answer));
    // The count is taken before the call. A case that sends nothing then compares nullopt, rather
    // than the previous case's request body.
    const std::size_t before = server.RequestCount();
    EXPECT_EQ(Take(VornexaApiCall(c.method, u"t", c.params, 0)), c.reply);
    const auto requests = server.Requests();
    EXPECT_EQ(requests.size() > before ? std::optional(requests.back().body) : std::nullopt,
              c.body);
  }
}

// The service's "no date", 0001-01-01 00:00 local time, lies in the year 0 in UTC east of
// Greenwich, and its last day's last instant in the year 10000 west of it: a log answered with
// either reaches the host whole, its date-time written with that year. So do the far ends of
// the years that a text may name, to the millisecond, in any zone.
TEST(RecordValues, DateTimesBeyondFourDigitYearsReachTheHost) {
  struct Case {
    const char* zone;
    const char* answered;
    const char16_t* written;
  };
  // Unzoned answers are read in the case's local zone and written in UTC. Istanbul's offset for
  // the year 1 is 1:55:52 on non-Windows systems and 2:00 on Windows. That gives 22:04:08 or
  // 22:00:00 on 0000-12-31. New York adds five hours and cuts .9999999 to .999, without rounding
  // up. Answers already marked Z pass unchanged in any zone, even at six-digit years.
  const Case cases[] = {
#ifdef _WIN32
      {"Europe/Istanbul", "0001-01-01T00:00:00", u"0000-12-31T22:00:00.000Z"},
#else
      {"Europe/Istanbul", "0001-01-01T00:00:00", u"0000-12-31T22:04:08.000Z"},
#endif
      {"America/New_York", "9999-12-31T23:59:59.9999999", u"+010000-01-01T04:59:59.999Z"},
      {"UTC", "0001-01-01T00:00:00", u"0001-01-01T00:00:00.000Z"},
      {"Asia/Tokyo", "-180000-01-01T00:00:00.000Z", u"-180000-01-01T00:00:00.000Z"},
      {"America/New_York", "+185000-06-30T12:00:00.001Z", u"+185000-06-30T12:00:00.001Z"},
  };
  LoopbackServer server;
  EndpointEnvironment environment(server.BaseUrl(), server.BaseUrl());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    // Sets the local zone used for this case only.
    ScopedTimeZone zone(c.zone);
    // The route is replaced for each case, so every call sees only that case's date-time.
    server.Route("/api/IntegrationGidenFatura/GetLogs",
                 Reply::Json(std::string(R"({"data":[{"eventDateTime":")") + c.answered +
                             R"(","logType":"Info"}]})"));
    EXPECT_EQ(Take(VornexaApiCall(u"OutboxInvoice_GetLogs", u"t", u"{\"ettn\":\"E1\"}", 0)),
              u"{\"status\":\"success\",\"method\":\"GetLogs\",\"response\":{\"data\":[{"
              u"\"eventDateTime\":\"" +
                  std::u16string(c.written) +
                  u"\",\"logType\":\"Info\"}]},\"message\":\"Logs retrieved successfully\"}");
  }
}

} // namespace
} // namespace vx::test
