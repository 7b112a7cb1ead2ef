/*
 * Tests the table that turns a command name, an Authorization header and JSON parameter text into
 * a JSON reply envelope. FakeClient hands out real service classes whose listed operations are
 * overridden by VX_FAKE_OPERATION: they record the header and request JSON in one Script owned by
 * the client and answer from it instead of sending. kRows binds test command names to operations,
 * one row per checking variant. CommandPatternTest::Run looks a name up through RunCommandTable
 * and writes the reply, or gives "" when no row matches. Tests reset client_.script before cases
 * that count calls, because every fake service writes to that same Script.
 */
#include "handlers/command_pattern.h"
#include "runtime/errors.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vx {
namespace {

// What a fake operation saw, and what it answers.
struct Script {
  // The text is parsed into the operation's response type; nullopt makes the operation return
  // null, which the envelope reports as "API response is null or invalid".
  std::optional<std::string> answer = "{}"; // the response record's JSON; nullopt: none
  // Called after the call has been counted and recorded, so calls, header and body are set even
  // when it throws.
  std::function<void()> raise;              // throws instead of answering when set
  int calls = 0;
  // Header and body hold the values of the most recent call only.
  std::string header;
  std::string body; // the request record as JSON
};

// Builds a script with zeroed counters, so assigning it to client_.script also clears what earlier
// cases recorded.
Script Answering(std::optional<std::string> answer, std::function<void()> raise = nullptr) {
  Script script;
  script.answer = std::move(answer);
  script.raise = std::move(raise);
  return script;
}

// Reads the request and response types from an operation's member-pointer type, so each override
// can repeat the interface's exact signature.
template <auto Operation>
using RequestOf = typename command::OperationTraits<decltype(Operation)>::RequestType;
template <auto Operation>
using ResponseOf = typename command::OperationTraits<decltype(Operation)>::ResponseType;

// A real service class whose listed operations are scripted instead of sent.
template <class Service> class FakeService : public Service {
public:
  FakeService(std::shared_ptr<IRestConfig> config, Script& script)
      : Service(std::move(config)), script_(script) {}

protected:
  // Counts the call, records the header and the request serialized by the same converter the
  // answer is parsed with, then throws if raise is set. Serializing means the recorded body shows
  // only what the request record kept: for example, unknown input members are gone.
  template <class Response, class Request>
  std::unique_ptr<Response> Serve(const std::string& header, const Request* body) {
    ++script_.calls;
    script_.header = header;
    script_.body = ToJson(converter_, body);
    if (script_.raise)
      script_.raise();
    return script_.answer ? FromJson<Response>(converter_, *script_.answer) : nullptr;
  }

private:
  // Owned by FakeClient, which must outlive every service it hands out.
  Script& script_;
  TJsonConverter converter_;
};

// Overrides one interface operation with its exact signature and routes it to Serve; operations
// not listed here keep the real service's behaviour.
#define VX_FAKE_OPERATION(Interface, Name)                                                         \
  std::unique_ptr<ResponseOf<&Interface::Name>> Name(                                              \
      const std::string& Header, const RequestOf<&Interface::Name>* Body) override {               \
    return Serve<ResponseOf<&Interface::Name>>(Header, Body);                                      \
  }

class FakeInvoices : public FakeService<TGidenFaturaIslemleriService> {
public:
  using FakeService::FakeService;
  VX_FAKE_OPERATION(IGidenFaturaIslemleriService, CreateInvoice)
  VX_FAKE_OPERATION(IGidenFaturaIslemleriService, GetInvoiceOutbox)
  VX_FAKE_OPERATION(IGidenFaturaIslemleriService, GetOutboxInvoiceStatus)
  VX_FAKE_OPERATION(IGidenFaturaIslemleriService, CancelInvoice)
  VX_FAKE_OPERATION(IGidenFaturaIslemleriService, PreviewInvoice)
  VX_FAKE_OPERATION(IGidenFaturaIslemleriService, GetUblXmlOutboxInvoice)
};

class FakeDealerLogin : public FakeService<TBayiGirisIslemleriService> {
public:
  using FakeService::FakeService;
  VX_FAKE_OPERATION(IBayiGirisIslemleriService, BayiLogin)
};

// Overrides only two accessors. Each call counts in accessorCalls and builds a new fake that
// shares the client's configuration and script, which lets a test prove that a failed check never
// asked for a service.
class FakeClient : public TVornexaApiClient {
public:
  FakeClient() : TVornexaApiClient("http://fake.invalid/") {}

  std::shared_ptr<IGidenFaturaIslemleriService> GidenFaturaIslemleri() override {
    ++accessorCalls;
    return std::make_shared<FakeInvoices>(GetConfig(), script);
  }
  std::shared_ptr<IBayiGirisIslemleriService> BayiGirisIslemleri() override {
    ++accessorCalls;
    return std::make_shared<FakeDealerLogin>(GetConfig(), script);
  }

  Script script;
  int accessorCalls = 0;
};

using Invoices = IGidenFaturaIslemleriService;
// Variant defaults to Plain, which runs the operation without any identifier check.
template <auto Operation, Variant V = Variant::Plain>
constexpr CommandRunner InvoiceCommand =
    RunCommand<&IVornexaApiClient::GidenFaturaIslemleri, Operation, V>;

// One row per variant, over operations whose requests carry the members the variant checks.
constexpr CommandRow kRows[] = {
    {"T_Plain", "CreateInvoice", nullptr, "Created", InvoiceCommand<&Invoices::CreateInvoice>},
    {"T_Blank", "CreateInvoice", nullptr, "Created",
     InvoiceCommand<&Invoices::CreateInvoice, Variant::BlankParameters>},
    {"T_EttnOrRefNo", "GetInvoiceOutbox", "OwnName", "Got",
     InvoiceCommand<&Invoices::GetInvoiceOutbox, Variant::EttnOrRefNo>},
    {"T_Lists", "GetOutboxInvoiceStatus", nullptr, "Listed",
     InvoiceCommand<&Invoices::GetOutboxInvoiceStatus, Variant::EttnListOrRefNoList>},
    {"T_EttnList", "CancelInvoice", nullptr, "Cancelled",
     InvoiceCommand<&Invoices::CancelInvoice, Variant::EttnList>},
    {"T_Ettn", "PreviewInvoice", nullptr, "Previewed",
     InvoiceCommand<&Invoices::PreviewInvoice, Variant::Ettn>},
    {"T_Ubl", "GetUblXmlOutboxInvoice", nullptr, "Xml",
     InvoiceCommand<&Invoices::GetUblXmlOutboxInvoice, Variant::UblXml>},
    {"T_Dealer", "BayiLogin", nullptr, "Dealer",
     RunCommand<&IVornexaApiClient::BayiGirisIslemleri, &IBayiGirisIslemleriService::BayiLogin,
                Variant::DealerLogin>},
};

// Builds the expected error reply. The message is pasted in raw, so callers pass it already
// JSON-escaped; error replies built here carry no "response" member.
std::string ErrorEnvelope(std::string_view method, std::string_view escapedMessage) {
  return R"({"status":"error","method":")" + std::string(method) + R"(","message":")" +
         std::string(escapedMessage) + "\"}";
}

class CommandPatternTest : public ::testing::Test {
protected:
  // An empty string means no row matched, as distinct from any reply the table wrote.
  std::string Run(std::string_view name, std::string_view params,
                  const std::string& authHeader = "Bearer token") {
    const json::ValuePtr reply = RunCommandTable(kRows, client_, authHeader, params, name);
    return reply ? json::Write(*reply) : std::string();
  }

  FakeClient client_;
};

struct CheckCase {
  const char* command;
  const char* params;
  // When this is nullptr, the check passes and the operation is called.
  const char* failure; // nullptr: the check passes and the operation is called
};

// Checks judge values, not the presence of keys. Empty strings, null and wrong types all count as
// missing, and a failure sends nothing.
TEST_F(CommandPatternTest, IdentifierChecksLookAtValuesAndSendNothingOnFailure) {
  const char* const eitherId = "Ettn or RefNo field is required";
  const char* const eitherList = "EttnList or RefNoList must be provided";
  const char* const ettnList = "EttnList must contain at least one ETTN";
  const char* const ettn = "Ettn field is required";
  // {"Ettn":"E1"} fails because member names match by case. A single space passes, so only empty
  // text counts as missing, and [""] passes the list checks because only the list length is looked
  // at.
  const CheckCase cases[] = {
      {"T_EttnOrRefNo", "{}", eitherId},
      {"T_EttnOrRefNo", R"({"ettn":"","refNo":""})", eitherId},
      {"T_EttnOrRefNo", R"({"ettn":null,"refNo":null})", eitherId},
      {"T_EttnOrRefNo", R"({"ettn":[],"refNo":{}})", eitherId},
      {"T_EttnOrRefNo", R"({"Ettn":"E1"})", eitherId},
      {"T_EttnOrRefNo", R"({"ettn":" "})", nullptr},
      {"T_EttnOrRefNo", R"({"refNo":"R1"})", nullptr},
      {"T_EttnOrRefNo", R"({"ettn":"E1","refNo":""})", nullptr},
      {"T_Lists", "{}", eitherList},
      {"T_Lists", R"({"ettnList":[],"refNoList":[]})", eitherList},
      {"T_Lists", R"({"ettnList":null,"refNoList":null})", eitherList},
      {"T_Lists", R"({"ettnList":"E1"})", eitherList},
      {"T_Lists", R"({"ettnList":[""]})", nullptr},
      {"T_Lists", R"({"ettnList":[],"refNoList":[" "]})", nullptr},
      {"T_Lists", R"({"refNoList":["R1"]})", nullptr},
      {"T_EttnList", "{}", ettnList},
      {"T_EttnList", R"({"ettnList":[]})", ettnList},
      {"T_EttnList", R"({"ettnList":null})", ettnList},
      {"T_EttnList", R"({"refNoList":["R1"]})", ettnList},
      {"T_EttnList", R"({"ettnList":[""]})", nullptr},
      {"T_EttnList", R"({"ettnList":["E1","E2"]})", nullptr},
      {"T_Ettn", "{}", ettn},
      {"T_Ettn", R"({"ettn":""})", ettn},
      {"T_Ettn", R"({"ettn":null})", ettn},
      {"T_Ettn", R"({"ettn":" "})", nullptr},
      {"T_Ettn", R"({"ettn":"E1"})", nullptr},
      {"T_Ubl", R"({"ettn":""})", ettn},
      {"T_Ubl", R"({"ettn":"E1"})", nullptr},
  };
  // The envelope's "method" is the operation name, not the test command name.
  const std::map<std::string, std::string> methods = {
      {"T_EttnOrRefNo", "GetInvoiceOutbox"}, {"T_Lists", "GetOutboxInvoiceStatus"},
      {"T_EttnList", "CancelInvoice"},       {"T_Ettn", "PreviewInvoice"},
      {"T_Ubl", "GetUblXmlOutboxInvoice"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.params);
    client_.script = Script{};
    client_.accessorCalls = 0;
    const std::string reply = Run(c.command, c.params);
    if (c.failure) {
      EXPECT_EQ(reply, ErrorEnvelope(methods.at(c.command), c.failure));
      // No accessor call at all means the check runs before the service is even fetched.
      EXPECT_EQ(client_.accessorCalls, 0);
      EXPECT_EQ(client_.script.calls, 0);
    } else {
      EXPECT_EQ(client_.script.calls, 1) << reply;
    }
  }
}

// Anything other than a single JSON object is rejected: empty or blank text, arrays, null, a
// number, a quoted string, two objects in a row, or a non-breaking space.
TEST_F(CommandPatternTest, UnreadableParametersNameTheCommand) {
  for (const char* params :
       {"", "   ", "not json", "{", "[]", "[{}]", "null", "42", "\"{}\"", "{} {}", "\xC2\xA0"}) {
    SCOPED_TRACE(params);
    EXPECT_EQ(Run("T_Plain", params),
              ErrorEnvelope("CreateInvoice",
                            "Invalid JSON data for CreateInvoice or deserialization failed."));
    // This row's third field, "OwnName", replaces the operation name inside the message, while the
    // envelope's method stays "GetInvoiceOutbox".
    EXPECT_EQ(Run("T_EttnOrRefNo", params),
              ErrorEnvelope("GetInvoiceOutbox",
                            "Invalid JSON data for OwnName or deserialization failed."));
  }
  // The count holds across every case, since the script is never reset in this test.
  EXPECT_EQ(client_.script.calls, 0);
}

// Text made only of whitespace or bytes up to 0x1f counts as blank and becomes an empty request
// "{}". A non-breaking space is not blank and still fails.
TEST_F(CommandPatternTest, BlankParametersGiveAnEmptyRequest) {
  for (const char* params : {"", " ", "\t\r\n ", "\x01\x1f "}) {
    SCOPED_TRACE(testing::PrintToString(params));
    client_.script = Script{};
    EXPECT_EQ(Run("T_Blank", params),
              R"({"status":"success","method":"CreateInvoice","response":{},"message":"Created"})");
    EXPECT_EQ(client_.script.calls, 1);
    EXPECT_EQ(client_.script.body, "{}");
  }
  client_.script = Script{};
  // Whitespace around a real object is accepted, and the object is used as given.
  Run("T_Blank", R"( {"companyIdentifier":"C1"} )");
  EXPECT_EQ(client_.script.body, R"({"companyIdentifier":"C1"})");
  for (const char* params : {"x", " [] ", "\xC2\xA0"}) {
    SCOPED_TRACE(params);
    EXPECT_EQ(Run("T_Blank", params),
              ErrorEnvelope("CreateInvoice",
                            "Invalid JSON data for CreateInvoice or deserialization failed."));
  }
}

// The unknown member is dropped from the request, and the header reaches the operation unchanged,
// doubled "Bearer" included.
TEST_F(CommandPatternTest, ParsedRequestAndBearerTextReachTheOperation) {
  Run("T_EttnOrRefNo", R"({"ettn":"E1","refNo":"R1","unknown":1})", "Bearer Bearer x");
  EXPECT_EQ(client_.script.body, R"({"refNo":"R1","ettn":"E1"})");
  EXPECT_EQ(client_.script.header, "Bearer Bearer x");
}

struct TokenCase {
  const char* authHeader;
  const char* token;
};

// The stored token removes every case-sensitive "Bearer " (with its space) in one pass, with no
// repeat. So "BeBearer arer z" leaves "Bearer z", and "Bearer" alone stays as it is. The operation
// still gets the header untouched.
TEST_F(CommandPatternTest, EveryBearerIsStrippedFromTheStoredToken) {
  const TokenCase cases[] = {
      {"Bearer abc", "abc"}, {"Bearer Bearer x", "x"},        {"", ""},
      {"xBearer y", "xy"},   {"BeBearer arer z", "Bearer z"}, {"bearer abc", "bearer abc"},
      {"Bearer", "Bearer"},  {"a Bearer b Bearer ", "a b "},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.authHeader);
    Run("T_Plain", "{}", c.authHeader);
    EXPECT_EQ(client_.GetConfig()->GetAccessToken(), c.token);
    EXPECT_EQ(client_.script.header, c.authHeader);
  }
  // Stored before the parameters are read, and kept when they fail.
  Run("T_Ettn", "{}", "Bearer early");
  // The check failed on "{}", yet the token was stored, because storing comes before parameters
  // are read.
  EXPECT_EQ(client_.GetConfig()->GetAccessToken(), "early");
}

// The DealerLogin variant stores no token, but it still passes the header to the operation.
TEST_F(CommandPatternTest, DealerLoginLeavesTheTokenAlone) {
  client_.GetConfig()->SetAccessToken("kept");
  Run("T_Dealer", R"({"userName":"u"})", "Bearer dealer");
  EXPECT_EQ(client_.GetConfig()->GetAccessToken(), "kept");
  EXPECT_EQ(client_.script.header, "Bearer dealer");
  EXPECT_EQ(client_.script.calls, 1);
}

struct AnswerCase {
  const char* name;
  std::optional<std::string> answer;
  std::function<void()> raise;
  std::string expected;
};

// An object with no false "status" is a success carrying the row's message. With status false, the
// reply is an error that keeps the response and uses its message, or "Unknown error occurred".
// Exception text is JSON-escaped (CR LF become \r\n), and an empty text or a thrown non-exception
// gives the unknown-error message.
TEST_F(CommandPatternTest, EveryOutcomeBecomesAnEnvelope) {
  const AnswerCase cases[] = {
      {"no answer", std::nullopt, nullptr,
       ErrorEnvelope("CreateInvoice", "API response is null or invalid")},
      {"answer not an object", "[]", nullptr,
       ErrorEnvelope("CreateInvoice", "API response is null or invalid")},
      {"empty answer", "{}", nullptr,
       R"({"status":"success","method":"CreateInvoice","response":{},"message":"Created"})"},
      {"answer with status", R"({"status":false,"message":"Nope"})", nullptr,
       R"({"status":"error","method":"CreateInvoice","response":{"status":false,"message":"Nope"},"message":"Nope"})"},
      {"failure without message", R"({"status":false})", nullptr,
       R"({"status":"error","method":"CreateInvoice","response":{"status":false},"message":"Unknown error occurred"})"},
      {"runtime error", "{}", [] { throw std::runtime_error("Request failed\r\nstatus: 500"); },
       ErrorEnvelope("CreateInvoice", R"(Request failed\r\nstatus: 500)")},
      {"conversion error", "{}", [] { throw EConvertError("'1.5' is not a valid integer value"); },
       ErrorEnvelope("CreateInvoice", "'1.5' is not a valid integer value")},
      {"empty message", "{}", [] { throw std::runtime_error(""); },
       ErrorEnvelope("CreateInvoice", "Unknown error occurred")},
      {"not an exception class", "{}", [] { throw 42; },
       ErrorEnvelope("CreateInvoice", "Unknown error occurred")},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    client_.script = Answering(c.answer, c.raise);
    EXPECT_EQ(Run("T_Plain", "{}"), c.expected);
  }
}

// The UBL answer's "data" text becomes base64 of its UTF-8 bytes, 76 characters a line, CR LF
// after every full line.
TEST_F(CommandPatternTest, UblAnswerDataBecomesLineBrokenBase64) {
  const std::string line = [] {
    std::string s;
    for (int i = 0; i < 19; ++i)
      s += "YWFh"; // 57 × "a"
    return s;
  }();
  struct UblCase {
    std::string data;
    std::string expected;
  };
  // 56 bytes give 18 full groups (72 characters) plus "YWE=", 76 characters with no break. 57
  // bytes give 76 characters followed by CR LF. So a break follows only a complete 57-byte group,
  // never the final partial one. It appears as \r\n because the reply is JSON-escaped.
  const UblCase cases[] = {
      {std::string(56, 'a'), line.substr(0, 72) + "YWE="},
      {std::string(57, 'a'), line + "\\r\\n"},
      {std::string(58, 'a'), line + "\\r\\nYQ=="},
      {std::string(114, 'a'), line + "\\r\\n" + line + "\\r\\n"},
      {"Çağrı", "w4dhxJ9yxLE="},
  };
  for (const UblCase& c : cases) {
    SCOPED_TRACE(c.data.size());
    client_.script = Answering(R"({"data":")" + c.data + R"(","status":true})");
    EXPECT_EQ(
        Run("T_Ubl", R"({"ettn":"E1"})"),
        R"({"status":"success","method":"GetUblXmlOutboxInvoice","response":{"status":true,"data":")" +
            c.expected + R"("},"message":"Xml"})");
  }
  // Empty data is left empty rather than encoded.
  client_.script = Answering(R"({"data":"","status":true})");
  EXPECT_EQ(
      Run("T_Ubl", R"({"ettn":"E1"})"),
      R"({"status":"success","method":"GetUblXmlOutboxInvoice","response":{"status":true,"data":""},"message":"Xml"})");
}

// The first "data" member is taken out, encoded and appended at the end, while other members, even
// a second "data", keep their place. Empty or null data, a missing member, and any value that is
// not an object stay as they were.
TEST(RewriteUblData, MovesNonEmptyDataToTheEnd) {
  struct Case {
    const char* answer;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"data":"x","status":true,"data":"y"})", R"({"status":true,"data":"y","data":"eA=="})"},
      {R"({"status":true})", R"({"status":true})"},
      {R"({"data":"","status":true})", R"({"data":"","status":true})"},
      {R"({"data":null,"status":true})", R"({"data":null,"status":true})"},
      {R"([{"data":"x"}])", R"([{"data":"x"}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    auto answer = json::Parse(c.answer);
    ASSERT_NE(answer, nullptr);
    command::RewriteUblData(*answer);
    EXPECT_EQ(json::Write(*answer), c.expected);
  }
}

// Answers with the row's method, so the reply shows which row ran.
json::ValuePtr NameRunner(const CommandRow& row, IVornexaApiClient&, const std::string&,
                          std::string_view) {
  return json::Value::MakeString(row.method);
}

// The method a NameRunner row answered with, or "" for no row.
std::string RanRow(const json::ValuePtr& reply) {
  return reply ? std::string(reply->Text()) : std::string();
}

// Names must match whole and by case, with no trimming or prefix match; with duplicate names the
// earlier row wins, and an empty table gives null.
TEST(RunCommandTable, MatchesWholeNamesExactlyInTableOrder) {
  constexpr CommandRow rows[] = {
      {"A_One", "first", nullptr, "", NameRunner},
      {"A_Two", "second", nullptr, "", NameRunner},
      {"A_One", "shadowed", nullptr, "", NameRunner},
  };
  FakeClient client;
  struct Case {
    const char* method;
    const char* expected;
  };
  const Case cases[] = {{"A_One", "first"}, {"A_Two", "second"}, {"a_one", ""},
                        {"A_One ", ""},     {"A_On", ""},        {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(RanRow(RunCommandTable(rows, client, "", "", c.method)), c.expected);
  }
  EXPECT_EQ(RunCommandTable({}, client, "", "", "A_One"), nullptr);
}

} // namespace
} // namespace vx
