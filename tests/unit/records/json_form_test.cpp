// The JSON form rules on real records: what is written, what reading sets, and the two
// conversion errors.
#include "records/records.h"
#include "runtime/errors.h"
#include "support/record_forms.h"
#include "support/time_zone.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace vx {
namespace {

// Date-time texts are compared in UTC, so the zone is pinned for the whole suite.
class JsonForm : public test::RecordForms {
protected:
  // Pins the zone once for the suite; a test that needs another zone switches it with
  // test::ScopedTimeZone inside its own loop.
  static void SetUpTestSuite() { PinTimeZone("UTC"); }
};

using test::kRewrite;
using ReadCase = test::RecordForms::ReadCase;
using ErrorCase = test::RecordForms::ErrorCase;

// Text of a default-constructed TIntegrationGidenFaturaItemDto: required text members as "",
// required Booleans as false and the constructor-made invoiceDetail list as an empty array, all in
// declaration order, with no optional member present.
constexpr const char* kFreshInvoice =
    R"({"profile":"","invoiceType":"","ettn":"","currencyCode":"","isDraft":false,)"
    R"("invoiceDetail":[],"isCalculateByApi":false})";

// One writing case: a label, a function that builds a record and writes it with the converter it
// is given, and the exact expected text.
struct WriteCase {
  const char* what;
  // Taking the converter as a parameter lets each lambda build its record locally, so the record
  // lives only for the call.
  std::function<std::string(const TJsonConverter&)> write;
  std::string expected;
};

TEST_F(JsonForm, Writing) {
  // A null pointer writes null. Optional members appear only while their HasValue flag is set, so
  // setting "" writes the member and clearing the flag removes it again. Required members are
  // written even when empty, in declaration order.
  const WriteCase cases[] = {
      {"nil record", [](const TJsonConverter& c) { return c.TJwtTokenToJson(nullptr); }, "null"},
      {"nil list", [](const TJsonConverter& c) { return c.stringListToJson(nullptr); }, "null"},
      {"fresh record without required members",
       [](const TJsonConverter& c) {
         TJwtToken token;
         return c.TJwtTokenToJson(&token);
       },
       "{}"},
      {"optional set to the empty text is written",
       [](const TJsonConverter& c) {
         TJwtToken token;
         token.SetAccessToken("");
         return c.TJwtTokenToJson(&token);
       },
       R"({"accessToken":""})"},
      {"clearing the flag removes the member again",
       [](const TJsonConverter& c) {
         TJwtToken token;
         token.SetAccessToken("abc");
         // Clearing the flag hides the member even though its stored value is still abc.
         token.SetAccessTokenHasValue(false);
         return c.TJwtTokenToJson(&token);
       },
       "{}"},
      {"optional false and date-time in UTC",
       [](const TJsonConverter& c) {
         TIntegrationLoginCommandResponse response;
         response.SetStatus(false);
         auto token = std::make_unique<TJwtToken>();
         // The fields are year, month, day, hour, minute, second and millisecond, so 7 is written
         // as .007 in the UTC text.
         token->SetExpiration(text::EncodeDateTime({2024, 2, 29, 23, 59, 58, 7}));
         response.SetJwtToken(std::move(token));
         return c.TIntegrationLoginCommandResponseToJson(&response);
       },
       R"({"jwtToken":{"expiration":"2024-02-29T23:59:58.007Z"},"status":false})"},
      {"required texts are written even when empty, in declaration order",
       [](const TJsonConverter& c) {
         TIntegrationLoginCommandRequest request;
         request.SetPassword("p\"w\\");
         return c.TIntegrationLoginCommandRequestToJson(&request);
       },
       R"({"userName":"","password":"p\"w\\"})"},
      {"fresh record with required members and a constructor-made list",
       [](const TJsonConverter& c) {
         TIntegrationGidenFaturaItemDto invoice;
         return c.TIntegrationGidenFaturaItemDtoToJson(&invoice);
       },
       kFreshInvoice},
      {"constructor-made list set to nil is written as null",
       [](const TJsonConverter& c) {
         TIntegrationGidenFaturaItemDto invoice;
         // Replacing the constructor-made list with nullptr writes "invoiceDetail":null instead of
         // dropping the member.
         invoice.SetInvoiceDetail(nullptr);
         return c.TIntegrationGidenFaturaItemDtoToJson(&invoice);
       },
       R"({"profile":"","invoiceType":"","ettn":"","currencyCode":"","isDraft":false,)"
       R"("invoiceDetail":null,"isCalculateByApi":false})"},
      {"nested members in declaration order, nil items as null",
       [](const TJsonConverter& c) {
         TIntegrationGidenFaturaItemDto invoice;
         // The setters run out of order, yet the output follows declaration order; the nil item
         // added to invoiceDetail writes as null.
         invoice.SetNotes(std::make_unique<TApiStringList>(TApiStringList{"a", ""}));
         invoice.SetDocNo("X1");
         invoice.SetCurrencyRate(1.25);
         invoice.InvoiceDetail()->Add(nullptr);
         invoice.SetIsDraft(true);
         return c.TIntegrationGidenFaturaItemDtoToJson(&invoice);
       },
       R"({"profile":"","invoiceType":"","ettn":"","docNo":"X1","currencyCode":"",)"
       R"("currencyRate":1.25,"isDraft":true,"notes":["a",""],"invoiceDetail":[null],)"
       R"("isCalculateByApi":false})"},
      {"a record without members made by the program",
       [](const TJsonConverter& c) {
         TIntegrationGetAllGidenIrsaliyeQueryResponseDataItem item;
         return c.TIntegrationGetAllGidenIrsaliyeQueryResponseDataItemToJson(&item);
       },
       "{}"},
      {"empty string list",
       [](const TJsonConverter& c) {
         TApiStringList list;
         return c.stringListToJson(&list);
       },
       "[]"},
      {"record list with a nil item",
       [](const TJsonConverter& c) {
         TLogItemDtoList list;
         list.Add(std::make_unique<TLogItemDto>());
         list[0]->SetMessage("m");
         list.Add(nullptr);
         return c.TLogItemDtoListToJson(&list);
       },
       R"([{"message":"m"},null])"},
  };
  // Every case runs against the fixture's converter_, and SCOPED_TRACE labels any failure with the
  // case name.
  for (const WriteCase& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(test.write(converter_), test.expected);
  }
}

TEST_F(JsonForm, ReadingSetsOnlyPresentMembers) {
  // Member pointers to the fixture's rewrite for each record type; the cases below use them as
  // their rewrite.
  const auto token = kRewrite<TJwtToken>;
  const auto login = kRewrite<TIntegrationLoginCommandResponse>;
  const auto invoice = kRewrite<TIntegrationGidenFaturaItemDto>;
  const auto strings = kRewrite<TApiStringList>;
  const auto logs = kRewrite<TLogItemDtoList>;
  const auto despatches = kRewrite<TIntegrationGetAllGidenIrsaliyeQueryResponse>;
  // Opening members of a fresh invoice text, shared by the invoice cases whose endings differ.
  const std::string freshInvoiceHead = R"({"profile":"","invoiceType":"","ettn":"",)";
  // Reading sets only members whose keys appear, matched case-sensitively, and the first of
  // duplicate keys wins. Null or a wrong-kind value gives "" with the flag set under a text
  // member, false under a Boolean and 0 under an Integer. An offset is folded into UTC, so
  // 03:04:05.678+03:00 becomes 00:04:05.678Z, and the number 20240102 under a date-time is read as
  // its text, giving 2024-01-02.
  const ReadCase cases[] = {
      {"text", token, R"({"accessToken":"a"})", R"({"accessToken":"a"})"},
      {"keys in any order, written in declaration order", token,
       R"({"expiration":"2024-01-02T03:04:05.678+03:00","accessToken":"a"})",
       R"({"accessToken":"a","expiration":"2024-01-02T00:04:05.678Z"})"},
      {"key in another case is not a member", token, R"({"AccessToken":"a"})", "{}"},
      {"first of duplicate keys wins", token, R"({"accessToken":"a","accessToken":"b"})",
       R"({"accessToken":"a"})"},
      {"unknown keys are ignored", token, R"({"x":{"accessToken":"a"},"y":[1]})", "{}"},
      {"number under text gives its number text", token, R"({"accessToken":1.50})",
       R"({"accessToken":"1.5"})"},
      {"true under text gives the empty text, flag set", token, R"({"accessToken":true})",
       R"({"accessToken":""})"},
      {"null under text gives the empty text, flag set", token, R"({"accessToken":null})",
       R"({"accessToken":""})"},
      {"number under date-time is read as its text", token, R"({"expiration":20240102})",
       R"({"expiration":"2024-01-02T00:00:00.000Z"})"},
      {"null and empty date-time give the zero date-time", token,
       R"({"expiration":null,"accessToken":""})",
       R"({"accessToken":"","expiration":"1899-12-30T00:00:00.000Z"})"},
      {"empty object", token, "{}", "{}"},
      {"array is not a record", token, "[]", "nil"},
      {"malformed text", token, R"({"accessToken":)", "nil"},
      {"nested null gives nil", login, R"({"jwtToken":null,"status":true})", R"({"status":true})"},
      {"nested array gives nil", login, R"({"jwtToken":[{}]})", "{}"},
      {"nested object without members", login, R"({"jwtToken":{}})", R"({"jwtToken":{}})"},
      {"string under Boolean gives false, flag set", login, R"({"status":"true"})",
       R"({"status":false})"},
      {"number under Boolean gives false", login, R"({"status":1})", R"({"status":false})"},
      {"the worked example", invoice, R"({"docNo":null})",
       freshInvoiceHead + R"("docNo":"","currencyCode":"","isDraft":false,"invoiceDetail":[],)"
                          R"("isCalculateByApi":false})"},
      {"required members read straight into their fields", invoice,
       R"({"profile":"TICARIFATURA","isDraft":true,"isCalculateByApi":1})",
       R"({"profile":"TICARIFATURA","invoiceType":"","ettn":"","currencyCode":"",)"
       R"("isDraft":true,"invoiceDetail":[],"isCalculateByApi":false})"},
      {"null frees the constructor-made list", invoice, R"({"invoiceDetail":null})",
       freshInvoiceHead + R"("currencyCode":"","isDraft":false,"invoiceDetail":null,)"
                          R"("isCalculateByApi":false})"},
      {"object where a list is expected gives nil", invoice, R"({"invoiceDetail":{}})",
       freshInvoiceHead + R"("currencyCode":"","isDraft":false,"invoiceDetail":null,)"
                          R"("isCalculateByApi":false})"},
      {"string list elements by the text rule", strings, R"([5,null,"x",{},1e3])",
       R"(["5","","x","","1000"])"},
      {"object is not a list", strings, R"({"a":"b"})", "nil"},
      {"non-object elements become nil items", logs, R"([{"message":"m"},"x",3,null,[]])",
       R"([{"message":"m"},null,null,null,null])"},
      {"a log entry with only its message", logs, R"([{"message":"m","logType":null}])",
       R"([{"message":"m","logType":""}])"},
      {"string under Integer gives 0, flag set", despatches, R"({"totalCount":"12"})",
       R"({"totalCount":0})"},
      {"fraction under Integer gives 0", despatches, R"({"totalCount":7.5})",
       R"({"totalCount":0})"},
      {"negative Integer", despatches, R"({"totalCount":-7})", R"({"totalCount":-7})"},
      {"records without members keep what the service sent", despatches,
       R"({"data":[{"ettn":"E1","lines":[{"q":1.50}],"ettn":"dup"},{},null],"status":true})",
       R"({"status":true,"data":[{"ettn":"E1","lines":[{"q":1.50}],"ettn":"dup"},{},null]})"},
  };
  ExpectRewrites(cases);
}

TEST_F(JsonForm, ReadingSetsFlagsAndValues) {
  std::unique_ptr<TIntegrationGidenFaturaItemDto> invoice =
      converter_.TIntegrationGidenFaturaItemDtoFromJson(R"({"docNo":null,"senderType":"x"})");
  ASSERT_NE(invoice, nullptr);
  EXPECT_TRUE(invoice->DocNoHasValue());
  EXPECT_EQ(invoice->DocNo(), "");
  EXPECT_TRUE(invoice->SenderTypeHasValue());
  EXPECT_EQ(invoice->SenderType(), "x");
  EXPECT_FALSE(invoice->DocDateHasValue());
  ASSERT_NE(invoice->InvoiceDetail(), nullptr);
  EXPECT_TRUE(invoice->InvoiceDetail()->empty());
  EXPECT_EQ(invoice->InvoiceAccount(), nullptr);

  // The expiration text has no fractional seconds, so it must equal the instant encoded with 0
  // milliseconds; accessToken and status, absent from the input, stay unflagged.
  std::unique_ptr<TIntegrationLoginCommandResponse> login =
      converter_.TIntegrationLoginCommandResponseFromJson(
          R"({"jwtToken":{"expiration":"2024-01-02T03:04:05Z"},"refreshToken":"r"})");
  ASSERT_NE(login, nullptr);
  ASSERT_NE(login->JwtToken(), nullptr);
  EXPECT_FALSE(login->JwtToken()->AccessTokenHasValue());
  EXPECT_EQ(login->JwtToken()->Expiration(), text::EncodeDateTime({2024, 1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(login->RefreshToken(), "r");
  EXPECT_FALSE(login->StatusHasValue());
}

// Whatever was read before the error is freed with the half-read result (checked under ASan).
TEST_F(JsonForm, ConversionErrorsPropagate) {
  const auto token = kRewrite<TJwtToken>;
  const auto logQuery = kRewrite<TIntegrationGetLogGidenFaturaQueryResponse>;
  const auto despatches = kRewrite<TIntegrationGetAllGidenIrsaliyeQueryResponse>;
  // Errors raised inside nested records or the third list item must come out of the whole read
  // with the message shown. Integer members accept only plain integer text: 5.0 and 1e3 are
  // rejected though whole, and 2147483648, one past the largest 32-bit signed integer, is out of
  // range.
  const ErrorCase cases[] = {
      {"bad date-time", token, R"({"accessToken":"a","expiration":"2024-13-45"})",
       "Value 2024-13-45 is not a valid datetime"},
      {"bad date-time in the third item of a list", logQuery,
       R"({"message":"m","data":[{"message":"1"},{"logType":"2"},{"eventDateTime":"yesterday"}]})",
       "Value yesterday is not a valid datetime"},
      {"integer with a zero fraction", despatches, R"({"totalCount":5.0})",
       "'5.0' is not a valid integer value"},
      {"integer with an exponent", despatches, R"({"message":"m","totalCount":1e3})",
       "'1e3' is not a valid integer value"},
      {"integer out of range", despatches, R"({"totalCount":2147483648})",
       "'2147483648' is not a valid integer value"},
  };
  ExpectErrors(cases);
}

// A date-time read near the ends of the years 0001 to 9999 is written in UTC with the year 0000 or
// an expanded year, and that text reads back to the same record.
TEST_F(JsonForm, DateTimesBeyondFourDigitYearsTravelBothWays) {
  // zone is the zone for the case, answered is the text read in, and written is the UTC text
  // expected back.
  struct Case {
    const char* zone;
    const char* answered;
    const char* written;
  };
  // Texts without an offset are read in the case's zone: 9999-12-31T23:59:59.9999999 in New York,
  // five hours behind UTC in winter, is 10000-01-01T04:59:59.9999999Z, written with the expanded
  // year +010000 and cut to .999. In UTC, +00:01 moves 0001-01-01T00:00:00 back one minute into
  // year 0000. The Istanbul expectation differs on Windows, whose zone data gives year 1 a
  // whole-hour offset.
  const Case cases[] = {
#ifdef _WIN32
      {"Europe/Istanbul", "0001-01-01T00:00:00", "0000-12-31T22:00:00.000Z"},
#else
      {"Europe/Istanbul", "0001-01-01T00:00:00", "0000-12-31T22:04:08.000Z"},
#endif
      {"America/New_York", "9999-12-31T23:59:59.9999999", "+010000-01-01T04:59:59.999Z"},
      {"UTC", "0001-01-01T00:00:00+00:01", "0000-12-31T23:59:00.000Z"},
      {"UTC", "-000001-01-01T00:00:00Z", "-000001-01-01T00:00:00.000Z"},
  };
  const auto logs = kRewrite<TIntegrationGetLogGidenFaturaQueryResponse>;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.answered);
    // Applies the case's zone, which decides how the zone-less answered texts are read.
    test::ScopedTimeZone zone(c.zone);
    const auto log = [](const char* eventDateTime) {
      // Wraps a date-time text in a one-item log response, the record path these date-times are
      // read and written through.
      return std::string(R"({"data":[{"eventDateTime":")") + eventDateTime + R"("}]})";
    };
    EXPECT_EQ((this->*logs)(log(c.answered)), log(c.written));
    // The written UTC text must read back to itself, so expanded years and year 0000 survive a
    // second pass.
    EXPECT_EQ((this->*logs)(log(c.written)), log(c.written));
  }
}

TEST_F(JsonForm, DotlessSpellingOfTheArchiveInboundQuery) {
  // The converter's functions for this query spell Irsalıye with a dotless ı while the record
  // classes use a plain I; the test calls them as spelled and checks that they write the request
  // and read the response.
  TIntegrationGetAllArsivGelenIrsaliyeQueryRequest request;
  request.SetPageSize(10);
  EXPECT_EQ(converter_.TIntegrationGetAllArsivGelenIrsalıyeQueryRequestToJson(&request),
            R"({"pageSize":10})");
  const auto response = converter_.TIntegrationGetAllArsivGelenIrsalıyeQueryResponseFromJson(
      R"({"totalCount":3,"data":[{}]})");
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->TotalCount(), 3);
  ASSERT_NE(response->Data(), nullptr);
  // data holds one memberless item, read from {}.
  EXPECT_EQ(response->Data()->size(), 1u);
}

// A converter or wrapper that overrides how a text becomes a JSON value is heard by both writers,
// for texts and for the date-times written as texts.
class MarkingConverter : public TJsonConverter {
public:
  using TJsonConverter::TJsonConverter;
  // Prefixes every text with marked: before delegating, so any text that reaches the JSON through
  // this hook carries the prefix.
  json::ValuePtr StringToJsonValue(std::string_view value) const override {
    return TJsonConverter::StringToJsonValue("marked:" + std::string(value));
  }
};

class MarkingWrapper : public TJsonWrapper {
public:
  // Same prefixing on a wrapper, which is handed to a plain TJsonConverter to check that the
  // converter routes its texts through the wrapper.
  json::ValuePtr StringToJsonValue(std::string_view value) const override {
    return TJsonWrapper::StringToJsonValue("wrapped:" + std::string(value));
  }
};

TEST_F(JsonForm, PrimitiveOverridesReachBothWriters) {
  TJwtToken token;
  token.SetAccessToken("abc");
  // expiration is a date-time written as text, so it must pass through the same override as
  // accessToken.
  token.SetExpiration(text::EncodeDateTime({2024, 2, 29, 23, 59, 58, 7}));
  const MarkingConverter marking;
  const MarkingWrapper wrapper;
  // A plain converter built around the wrapper; its output must carry the wrapped: prefix.
  const TJsonConverter wrapped(wrapper);
  struct Case {
    const TJsonConverter& converter;
    const char* expected;
  };
  const Case cases[] = {
      {converter_, R"({"accessToken":"abc","expiration":"2024-02-29T23:59:58.007Z"})"},
      {marking, R"({"accessToken":"marked:abc","expiration":"marked:2024-02-29T23:59:58.007Z"})"},
      {wrapped, R"({"accessToken":"wrapped:abc","expiration":"wrapped:2024-02-29T23:59:58.007Z"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const std::string text = ToJson(c.converter, &token);
    // accessToken must be the first member, right after the opening brace at position 0.
    EXPECT_EQ(text.find(R"("accessToken":)"), 1u);
    // The text writer and the value-tree writer must agree, so an override heard by one is heard
    // by the other.
    EXPECT_EQ(json::Write(*ToJsonValue(c.converter, &token)), text);
    // Members other than these two are left at their defaults and written as such.
    const auto parsed = json::Parse(text);
    ASSERT_NE(parsed, nullptr);
    const auto expected = json::Parse(c.expected);
    // Each member named in the expected text must be in the output with the same text; members not
    // named there are not compared.
    for (std::size_t i = 0; i < expected->MemberCount(); ++i) {
      const json::Value* member = parsed->Find(expected->MemberName(i));
      ASSERT_NE(member, nullptr);
      EXPECT_EQ(member->Text(), expected->MemberValue(i)->Text());
    }
  }
}

} // namespace
} // namespace vx
