// The seventeen taxpayer, general and dealer commands end to end: what reaches the service and
// the envelope that comes back, for every command, plus blank parameters, the dealer-login
// header rule and how their records read odd values.
#include "support/command_harness.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx {
namespace {

using test::ExpectedReply;
using test::TCommandHarness;
using test::THeaders;
using test::TReply;

enum class Params { Object, Blank };    // what the command accepts besides a JSON object
enum class Token { Stored, NotStored }; // whether the bearer text also becomes "Authorization"
enum class Order { StatusFirst, MessageFirst }; // where the answer record declares "status"

struct CommandCase {
  const char* command;
  const char* path;
  const char* method;          // envelope "method"
  const char* invalidJsonName; // the name in the invalid-JSON message
  const char* successMessage;
  const char* params;
  const char* body;     // params as the request record writes them
  const char* answer;   // a service answer without "status" and "message"
  const char* response; // that answer as the response record writes it
  Order order = Order::StatusFirst;
  Params blank = Params::Object;
  Token token = Token::Stored;
};

#define MUKELLEF "/api/IntegrationGibKullaniciListe/"
#define GENEL "/api/IntegrationGenelIslem/"
#define BAYI_GIRIS "/api/IntegrationBayiKullanici/"
#define BAYI "/api/IntegrationBayi/"
#define FIRMA "/api/IntegrationFirma/"

const CommandCase kCommands[] = {
    // Members are written in declaration order; a missing required text goes out empty.
    {"Taxpayer_Check", MUKELLEF "CheckUser", "CheckUser", "CheckUser",
     "User check completed successfully", R"({"identifier":"1234567890"})",
     R"({"identifier":"1234567890","documentType":""})", R"({"data":true,"extra":"x"})",
     R"({"data":true})"},
    // Keys are case-sensitive: capitalised ones set nothing.
    {"Taxpayer_CheckDetail", MUKELLEF "CheckUserDetail", "CheckUserDetail", "CheckUserDetail",
     "User detail check completed successfully", R"({"Identifier":"1","DocumentType":"EFATURA"})",
     R"({"identifier":"","documentType":""})",
     R"({"data":[{"alias":"urn:mail:defaultpk","identifier":"1"}],"totalCount":1})",
     R"({"totalCount":1,"data":[{"identifier":"1","alias":"urn:mail:defaultpk"}]})"},
    {"Taxpayer_GetUserList", MUKELLEF "GetGibUserListFile", "GetGibUserListFile",
     "GetGibUserListFile", "GIB user list file retrieved successfully", R"({"anything":[1]})",
     R"({"anything":[1]})", R"({"data":"UEsDBA=="})", R"({"data":"UEsDBA=="})", Order::StatusFirst,
     Params::Blank},

    {"General_GetBankList", GENEL "GetBankList", "GetBankList", "GetBankList",
     "Bank list retrieved successfully", R"({"companyIdentifier":"C1"})",
     R"({"companyIdentifier":"C1"})",
     R"({"data":[{"currenyCode":"TRY","iban":"TR01","bankName":"B","accountName":"A"}]})",
     R"({"data":[{"accountName":"A","bankName":"B","iban":"TR01","currenyCode":"TRY"}]})",
     Order::StatusFirst, Params::Blank},
    {"General_GetXsltList", GENEL "GetXsltTemplateList", "GetXsltTemplateList", "GetXsltList",
     "XSLT template list retrieved successfully", R"({"CompanyIdentifier":"C1"})", "{}",
     R"({"data":[{"profile":"TICARIFATURA","isDefault":true,"xsltName":"X"}]})",
     R"({"data":[{"xsltName":"X","isDefault":true,"profile":"TICARIFATURA"}]})", Order::StatusFirst,
     Params::Blank},
    // A number under a text member travels as its number text.
    {"General_GetKontorInfo", GENEL "GetKontorInfo", "GetKontorInfo", "GetKontorInfo",
     "Kontor info retrieved successfully", R"({"companyIdentifier":1234567890})",
     R"({"companyIdentifier":"1234567890"})", R"({"data":12.75,"exceptionMessage":""})",
     R"({"exceptionMessage":"","data":12.75})", Order::StatusFirst, Params::Blank},
    {"General_GetPrefixLastDocNo", GENEL "GetPrefixLastDocNo", "GetPrefixLastDocNo",
     "GetPrefixLastDocNo", "Prefix last document number retrieved successfully",
     R"({"companyIdentifier":"C1","prefix":"ABC"})", R"({"prefix":"ABC","companyIdentifier":"C1"})",
     R"({"data":"ABC2024000000012"})", R"({"data":"ABC2024000000012"})"},

    {"Dealer_Login", BAYI_GIRIS "BayiLogin", "BayiLogin", "BayiLogin",
     "Bayi login completed successfully", R"({"userName":"dealer"})",
     R"({"userName":"dealer","password":""})",
     R"({"refreshToken":"RT","jwtToken":{"expiration":"2030-01-02T03:04:05Z","accessToken":"AT"}})",
     R"({"jwtToken":{"accessToken":"AT","expiration":"2030-01-02T03:04:05.000Z"},)"
     R"("refreshToken":"RT"})",
     Order::MessageFirst, Params::Object, Token::NotStored},
    {"Dealer_RefreshToken", BAYI_GIRIS "BayiRefreshToken", "BayiRefreshToken", "BayiRefreshToken",
     "Bayi token refresh completed successfully", R"({"refreshToken":"RT"})",
     R"({"refreshToken":"RT"})", R"({"refreshToken":"RT2","jwtToken":{"accessToken":"AT2"}})",
     R"({"jwtToken":{"accessToken":"AT2"},"refreshToken":"RT2"})", Order::MessageFirst,
     Params::Object, Token::NotStored},
    // The created credentials pass through to the host, in declaration order.
    {"Dealer_CreateFirma", FIRMA "Create", "CreateFirma", "CreateFirma",
     "Firma created successfully", "{}",
     R"({"identifier":"","email":"","phone":"","taxOfficeName":""})",
     R"({"webServiceUserPassword":"w-secret","webServiceUserName":"ws","portalUserPassword":)"
     R"("p-secret","portalUserName":"portal"})",
     R"({"portalUserName":"portal","portalUserPassword":"p-secret","webServiceUserName":"ws",)"
     R"("webServiceUserPassword":"w-secret"})",
     Order::MessageFirst},
    // Requests without members pass on the object they were read from.
    {"Dealer_GetAllCredits", FIRMA "GetAllCredits", "GetAllCredits", "GetFirmaKontorList",
     "Firma kontor list retrieved successfully", R"({"identifier":"1"})", R"({"identifier":"1"})",
     R"({"companiesCredits":[{"credits":150.5,"title":"T","identifier":"1"}]})",
     R"({"companiesCredits":[{"identifier":"1","title":"T","credits":150.5}]})",
     Order::MessageFirst},
    {"Dealer_PartnerContract", BAYI "PartnerContract", "PartnerContract", "PartnerContract",
     "Partner contract retrieved successfully", R"({"a":{"b":[]}})", R"({"a":{"b":[]}})",
     R"({"contractList":[{"price":2.5,"balance":1500.25,"credit":1000,"refId":"K1"}]})",
     R"({"contractList":[{"refId":"K1","credit":1000,"balance":1500.25,"price":2.5}]})",
     Order::MessageFirst},
    {"Dealer_AddCredits", FIRMA "AddCredits", "AddCredits", "AddCredits",
     "Credits added successfully", R"({"contractId":"K1","identifier":"1","credit":10})",
     R"({"credit":10,"identifier":"1","contractId":"K1"})", R"({"credit":10})", "{}",
     Order::MessageFirst},
    {"Dealer_GetCreditsByIdentifier", FIRMA "GetCreditsByIdentifier", "GetCreditsByIdentifier",
     "GetCreditsByIdentifier", "Credits by identifier retrieved successfully",
     R"({"identifier":"1"})", R"({"identifier":"1"})",
     R"({"companyCredits":{"credits":3,"identifier":"1"}})",
     R"({"companyCredits":{"identifier":"1","credits":3}})", Order::MessageFirst},
    {"Dealer_GetActivationStatus", FIRMA "GetActivationStatus", "GetActivationStatus",
     "GetActivationStatus", "Activation status retrieved successfully",
     R"({"companyIdentifier":"1"})", R"({"companyIdentifier":"1"})",
     R"({"licenceStatuses":[{"status":"ACTIVE","gibStatus":"OK","refId":"R"}]})",
     R"({"licenceStatuses":[{"refId":"R","gibStatus":"OK","status":"ACTIVE"}]})",
     Order::MessageFirst},
    {"Dealer_CreateActivation", FIRMA "CreateActivation", "CreateActivation", "CreateActivation",
     "Activation created successfully",
     R"({"companyIdentifier":"1","licenceType":"EFATURA","pkAlias":"PK","gbAlias":"GB"})",
     R"({"gbAlias":"GB","pkAlias":"PK","licenceType":"EFATURA","companyIdentifier":"1"})",
     R"({"exceptionMessage":"none"})", R"({"exceptionMessage":"none"})"},
    // Answers with the creation's answer record.
    {"Dealer_UpdateActivation", FIRMA "UpdateActivation", "UpdateActivation", "UpdateActivation",
     "Activation updated successfully",
     R"({"companyIdentifier":"1","licenceType":"L","workScopeCode":"W","refId":"R"})",
     R"({"refId":"R","workScopeCode":"W","licenceType":"L","companyIdentifier":"1"})",
     R"({"exceptionMessage":"none","portalUserName":"x"})", R"({"exceptionMessage":"none"})"},
};

#undef MUKELLEF
#undef GENEL
#undef BAYI_GIRIS
#undef BAYI
#undef FIRMA

const CommandCase& Find(std::string_view command) {
  for (const CommandCase& c : kCommands) {
    if (c.command == command)
      return c;
  }
  ADD_FAILURE() << "no such command in the table: " << command;
  return kCommands[0];
}

// The four headers of the pattern for a host token.
THeaders ExpectedHeaders(const CommandCase& c, std::string_view token) {
  THeaders headers;
  if (!token.empty()) {
    const std::string bearer = "Bearer " + std::string(token);
    if (c.token == Token::Stored) {
      std::string stripped = bearer;
      for (std::size_t at; (at = stripped.find("Bearer ")) != std::string::npos;)
        stripped.erase(at, 7);
      headers.emplace_back("Authorization", "Bearer " + stripped);
    }
    headers.emplace_back("Header", bearer);
  }
  headers.emplace_back("Content-Type", "application/json");
  headers.emplace_back("Accept", "application/json");
  return headers;
}

std::string InvalidJson(const CommandCase& c) {
  return ExpectedReply("error", c.method, std::nullopt,
                       std::string("Invalid JSON data for ") + c.invalidJsonName +
                           " or deserialization failed.");
}

class CommandTest : public ::testing::TestWithParam<CommandCase> {
protected:
  const CommandCase& Case() const { return GetParam(); }

  std::string Run(TReply answer, std::string_view token = "tok") {
    harness_.Answer(Case().path, std::move(answer));
    result_ = harness_.Run(Case().command, token, Case().params);
    return result_.reply;
  }

  std::string Error(std::string_view message) const {
    return ExpectedReply("error", Case().method, std::nullopt, message);
  }

  TCommandHarness harness_;
  test::TCommandResult result_;
};

TEST_P(CommandTest, PostsTheRequestRecordToItsPath) {
  Run(TReply::Json("{}"));
  ASSERT_EQ(result_.requests.size(), 1u);
  const test::TRecordedRequest& request = result_.requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, Case().path);
  EXPECT_EQ(request.body, Case().body);
}

TEST_P(CommandTest, HeadersFollowTheTokenRule) {
  // Without a token nothing carries it; with one, the login commands send it only as "Header",
  // the others strip every "Bearer " for "Authorization" and send "Header" as received.
  for (const char* token : {"", "tok", "Bearer tok"}) {
    SCOPED_TRACE(token);
    Run(TReply::Json("{}"), token);
    ASSERT_EQ(result_.requests.size(), 1u);
    EXPECT_EQ(test::CommandHeaders(result_.requests[0]), ExpectedHeaders(Case(), token));
  }
}

TEST_P(CommandTest, AnswerWithoutStatusGetsTheSuccessMessage) {
  EXPECT_EQ(Run(TReply::Json(Case().answer)),
            ExpectedReply("success", Case().method, Case().response, Case().successMessage));
}

TEST_P(CommandTest, AnswerWithFalseStatusGivesTheServiceMessage) {
  const char* response = Case().order == Order::MessageFirst
                             ? R"({"message":"Denied","status":false})"
                             : R"({"status":false,"message":"Denied"})";
  EXPECT_EQ(Run(TReply::Json(R"({"extra":1,"message":"Denied","status":false})")),
            ExpectedReply("error", Case().method, response, "Denied"));
}

TEST_P(CommandTest, RefusedStatusGivesRequestFailedWithTheBody) {
  EXPECT_EQ(Run(TReply::Json(R"({"error":"boom"})", 500)),
            Error("Request failed\r\nstatus: 500\r\nResponse: {\"error\":\"boom\"}"));
  EXPECT_EQ(Run(TReply::Json("", 401)), Error("Request failed\r\nstatus: 401"));
  const std::string longBody(600, 'x');
  EXPECT_EQ(Run(TReply::Json(longBody, 503)),
            Error("Request failed\r\nstatus: 503\r\nResponse: " + longBody.substr(0, 512)));
}

TEST_P(CommandTest, AnswerThatIsNoObjectIsNullOrInvalid) {
  for (const char* body : {"", "null", "[]", "\"text\"", "{\"a\":"}) {
    SCOPED_TRACE(body);
    EXPECT_EQ(Run(TReply::Json(body)), Error("API response is null or invalid"));
  }
}

TEST_P(CommandTest, UnreadableParametersNameTheCommandAndSendNothing) {
  std::vector<std::string> params = {"[]", "{", "null", "42", "\"text\"", "{} {}", "[{}]"};
  if (Case().blank == Params::Object)
    params.insert(params.end(), {"", " \r\n\t"});
  harness_.Answer(Case().path, TReply::Json("{}"));
  for (const std::string& p : params) {
    SCOPED_TRACE(p);
    const test::TCommandResult result = harness_.Run(Case().command, "tok", p);
    EXPECT_EQ(result.reply, InvalidJson(Case()));
    EXPECT_TRUE(result.requests.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(AllCommands, CommandTest, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.command); });

// Only the whole name, matched case-sensitively, selects a command.
TEST(CommandNames, NearMissesAreNotCommands) {
  TCommandHarness harness;
  for (const char* name : {"Dealer_login", "Taxpayer_Check ", "Taxpayer_check", "Dealer_",
                           "General_GetXsltTemplateList", "Dealer_Create", "Dealer_BayiLogin",
                           "General_GetAllCredits"}) {
    SCOPED_TRACE(name);
    const test::TCommandResult result = harness.Run(name, "tok", "{}");
    EXPECT_EQ(result.reply, std::string(R"({"status":"error","message":"Method implementation )"
                                        R"(not found: )") +
                                name + "\"}");
    EXPECT_TRUE(result.requests.empty());
  }
}

struct BlankCase {
  const char* command;
  const char* params;
  const char* body; // nullptr: the parameters are refused as unreadable
};

// Only text that is empty once characters up to code 32 are trimmed counts as blank; other text
// is parsed as it stands.
const BlankCase kBlanks[] = {
    {"Taxpayer_GetUserList", "", "{}"},
    {"Taxpayer_GetUserList", " \t\r\n\x01\x1f ", "{}"},
    {"Taxpayer_GetUserList", "{}", "{}"},
    {"Taxpayer_GetUserList", R"( {"identifier" : 1} )", R"({"identifier":1})"},
    {"General_GetBankList", "", "{}"},
    {"General_GetBankList", "\r\n  ", "{}"},
    {"General_GetBankList", R"( {"companyIdentifier":"C1"} )", R"({"companyIdentifier":"C1"})"},
    {"General_GetBankList", R"({"companyIdentifier":null})", R"({"companyIdentifier":""})"},
    {"General_GetXsltList", "", "{}"},
    {"General_GetXsltList", " \n", "{}"},
    {"General_GetXsltList", R"({"companyIdentifier":"C1"})", R"({"companyIdentifier":"C1"})"},
    {"General_GetXsltList", " x ", nullptr},
    {"General_GetKontorInfo", "", "{}"},
    {"General_GetKontorInfo", "\t", "{}"},
    {"General_GetKontorInfo", R"({"companyIdentifier":"C1"})", R"({"companyIdentifier":"C1"})"},
    {"General_GetKontorInfo", "[]", nullptr},
    // The same parameters where blank text is no request.
    {"General_GetPrefixLastDocNo", "", nullptr},
    {"General_GetPrefixLastDocNo", " \r\n", nullptr},
    {"General_GetPrefixLastDocNo", "{}", "{}"},
    {"Taxpayer_Check", "", nullptr},
    {"Dealer_GetAllCredits", "", nullptr},
    {"Dealer_GetAllCredits", "  ", nullptr},
    {"Dealer_GetAllCredits", "{}", "{}"},
    {"Dealer_PartnerContract", "", nullptr},
    {"Dealer_PartnerContract", "\t\r\n", nullptr},
    {"Dealer_PartnerContract", R"({"contractList":[{"refId":"K"}]})",
     R"({"contractList":[{"refId":"K"}]})"},
};

TEST(BlankParameters, GiveAnEmptyRequestOnlyWhereAllowed) {
  TCommandHarness harness;
  for (const BlankCase& blank : kBlanks) {
    SCOPED_TRACE(std::string(blank.command) + " [" + blank.params + "]");
    const CommandCase& command = Find(blank.command);
    harness.Answer(command.path, TReply::Json("{}"));
    const test::TCommandResult result = harness.Run(blank.command, "tok", blank.params);
    if (blank.body) {
      EXPECT_EQ(result.reply,
                ExpectedReply("success", command.method, "{}", command.successMessage));
      ASSERT_EQ(result.requests.size(), 1u);
      EXPECT_EQ(result.requests[0].body, blank.body);
    } else {
      EXPECT_EQ(result.reply, InvalidJson(command));
      EXPECT_TRUE(result.requests.empty());
    }
  }
}

// Each call has its own client: a dealer login stores nothing that a later command could send.
TEST(DealerLogin, LeavesNoTokenForLaterCommands) {
  TCommandHarness harness;
  const CommandCase& login = Find("Dealer_Login");
  const CommandCase& create = Find("Dealer_CreateFirma");
  harness.Answer(login.path, TReply::Json(R"({"jwtToken":{"accessToken":"AT"},"status":true})"));
  harness.Answer(create.path, TReply::Json("{}"));

  const test::TCommandResult first = harness.Run(login.command, "host", login.params);
  ASSERT_EQ(first.requests.size(), 1u);
  EXPECT_EQ(test::CommandHeaders(first.requests[0]), ExpectedHeaders(login, "host"));

  for (const char* token : {"", "other"}) {
    SCOPED_TRACE(token);
    const test::TCommandResult next = harness.Run(create.command, token, "{}");
    ASSERT_EQ(next.requests.size(), 1u);
    EXPECT_EQ(test::CommandHeaders(next.requests[0]), ExpectedHeaders(create, token));
  }
}

TEST(DealerLogin, HandsTheWholeAnswerToTheHost) {
  TCommandHarness harness;
  const CommandCase& login = Find("Dealer_Login");
  harness.Answer(
      login.path,
      TReply::Json(R"({"status":true,"message":"Welcome","refreshToken":"RT",)"
                   R"("jwtToken":{"accessToken":"AT","expiration":"2031-05-06T07:08:09.5Z"}})"));
  EXPECT_EQ(
      harness.Run(login.command, "", R"({"userName":"u","password":"p"})").reply,
      ExpectedReply("success", "BayiLogin",
                    R"({"jwtToken":{"accessToken":"AT","expiration":"2031-05-06T07:08:09.500Z"},)"
                    R"("refreshToken":"RT","message":"Welcome","status":true})",
                    "Welcome"));
}

TEST(UpdateActivation, TrueStatusWithMessageIsASuccessCarryingThatMessage) {
  TCommandHarness harness;
  const CommandCase& update = Find("Dealer_UpdateActivation");
  harness.Answer(update.path, TReply::Json(R"({"message":"Done","status":true})"));
  EXPECT_EQ(
      harness.Run(update.command, "tok", "{}").reply,
      ExpectedReply("success", "UpdateActivation", R"({"status":true,"message":"Done"})", "Done"));
}

// Sets TZ for one test and puts the previous value back.
class LocalZone {
public:
  explicit LocalZone(const char* zone) {
    if (const char* previous = std::getenv("TZ"))
      previous_ = previous;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~LocalZone() {
    if (previous_)
      setenv("TZ", previous_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  LocalZone(const LocalZone&) = delete;
  LocalZone& operator=(const LocalZone&) = delete;

private:
  std::optional<std::string> previous_;
};

struct RecordCase {
  const char* command;
  const char* params;
  const char* answer;
  const char* body;     // what is sent; nullptr when the parameters fail to read
  const char* response; // the envelope's "response" on success; nullptr when error is set
  const char* error = nullptr;
};

// Local time is Istanbul, three hours east of UTC all year: date-times without a zone are local.
const RecordCase kRecords[] = {
    // Company creation: required texts only, lists as given, a false flag kept.
    {"Dealer_CreateFirma", R"({"licenceList":[]})", "{}",
     R"({"identifier":"","email":"","phone":"","taxOfficeName":"","licenceList":[]})", "{}"},
    {"Dealer_CreateFirma", R"({"licenceList":null,"Email":"x"})", "{}",
     R"({"identifier":"","email":"","phone":"","taxOfficeName":""})", "{}"},
    {"Dealer_CreateFirma", R"({"licenceList":[3,{}],"canCreateWebServiceUser":false})", "{}",
     R"({"identifier":"","email":"","phone":"","taxOfficeName":"","canCreateWebServiceUser":false,)"
     R"("licenceList":[null,{}]})",
     "{}"},
    {"Dealer_CreateFirma",
     R"({"licenceList":[{"activationDate":"2024-03-01","licenceType":"EFATURA"},)"
     R"({"activationDate":"20240301T101500"}]})",
     "{}",
     R"({"identifier":"","email":"","phone":"","taxOfficeName":"","licenceList":[)"
     R"({"licenceType":"EFATURA","activationDate":"2024-02-29T21:00:00.000Z"},)"
     R"({"activationDate":"2024-03-01T07:15:00.000Z"}]})",
     "{}"},
    {"Dealer_CreateFirma", R"({"licenceList":[{"activationDate":"next monday"}]})", "{}", nullptr,
     nullptr, "Value next monday is not a valid datetime"},
    {"Dealer_CreateActivation", R"({"activationDate":"2024-03-01T10:00:00"})", "{}",
     R"({"activationDate":"2024-03-01T07:00:00.000Z"})", "{}"},
    {"Dealer_UpdateActivation", R"({"activationDate":"2024-03-01T10:00:00+05:00","refId":7})", "{}",
     R"({"refId":"7","activationDate":"2024-03-01T05:00:00.000Z"})", "{}"},
    // Integer members take only plain integer numbers.
    {"Dealer_AddCredits", R"({"credit":"10"})", "{}", R"({"credit":0})", "{}"},
    {"Dealer_AddCredits", R"({"credit":7.5})", "{}", R"({"credit":0})", "{}"},
    {"Dealer_AddCredits", R"({"credit":5.0})", "{}", nullptr, nullptr,
     "'5.0' is not a valid integer value"},
    {"Dealer_AddCredits", R"({"credit":1e3})", "{}", nullptr, nullptr,
     "'1e3' is not a valid integer value"},
    // Numbers under text members travel as their number text; other kinds as empty text.
    {"Dealer_Login", R"({"userName":12345678901,"password":true})", "{}",
     R"({"userName":"12345678901","password":""})", "{}"},
    {"Taxpayer_Check", R"({"identifier":1.50,"documentType":null})", "{}",
     R"({"identifier":"1.5","documentType":""})", "{}"},

    // Registry detail: non-object items stay as null, integers and date-times as the Parts read.
    {"Taxpayer_CheckDetail", "{}", R"({"data":[{"identifier":"1"},5,{"alias":"A"}]})",
     R"({"identifier":"","documentType":""})",
     R"({"data":[{"identifier":"1"},null,{"alias":"A"}]})"},
    {"Taxpayer_CheckDetail", "{}", R"({"totalCount":"3","data":{}})",
     R"({"identifier":"","documentType":""})", R"({"totalCount":0})"},
    {"Taxpayer_CheckDetail", "{}", R"({"totalCount":5.0})",
     R"({"identifier":"","documentType":""})", nullptr, "'5.0' is not a valid integer value"},
    {"Taxpayer_CheckDetail", "{}",
     R"({"data":[{"aliasCreationTime":"2024-03-01T10:00:00","firstCreationTime":)"
     R"("2024-03-01T10:00:00Z","aliasDeletionTime":"2024-03-01T10:00:00.25-02:00"}]})",
     R"({"identifier":"","documentType":""})",
     R"({"data":[{"firstCreationTime":"2024-03-01T10:00:00.000Z","aliasCreationTime":)"
     R"("2024-03-01T07:00:00.000Z","aliasDeletionTime":"2024-03-01T12:00:00.250Z"}]})"},
    {"Taxpayer_CheckDetail", "{}", R"({"data":[{},{"firstCreationTime":"31.12.2024"}]})",
     R"({"identifier":"","documentType":""})", nullptr, "Value 31.12.2024 is not a valid datetime"},

    // General lookups: the one-letter-short currency key, Doubles, texts and lists.
    {"General_GetBankList", "", R"({"data":[{"currencyCode":"TRY","iban":"TR01"}]})", "{}",
     R"({"data":[{"iban":"TR01"}]})"},
    {"General_GetKontorInfo", "", R"({"data":"12.75"})", "{}", R"({"data":0})"},
    {"General_GetPrefixLastDocNo", "{}", R"({"data":42})", "{}", R"({"data":"42"})"},
    {"General_GetXsltList", "", R"({"data":[]})", "{}", R"({"data":[]})"},
    {"General_GetXsltList", "", R"({"data":null})", "{}", "{}"},

    // Dealer answers: a text status inside a licence status, one item that is no object, dates.
    {"Dealer_GetActivationStatus", "{}",
     R"({"licenceStatuses":[{"status":true},{"status":7},{"status":"PASIF","activationDate":)"
     R"("2024-06-01"}]})",
     "{}",
     R"({"licenceStatuses":[{"status":""},{"status":"7"},{"status":"PASIF","activationDate":)"
     R"("2024-05-31T21:00:00.000Z"}]})"},
    {"Dealer_GetCreditsByIdentifier", "{}", R"({"companyCredits":[{"identifier":"1"}]})", "{}",
     "{}"},
    {"Dealer_PartnerContract", "{}",
     R"({"contractList":[{"balance":1500.25,"endDate":"2024-12-31T23:59:59","startDate":)"
     R"("2024-01-01","credit":"9"}]})",
     "{}",
     R"({"contractList":[{"startDate":"2023-12-31T21:00:00.000Z","endDate":)"
     R"("2024-12-31T20:59:59.000Z","credit":0,"balance":1500.25}]})"},
};

TEST(RecordForms, ReadAndWriteAsTheirPartsSay) {
  const LocalZone zone("Europe/Istanbul");
  TCommandHarness harness;
  for (const RecordCase& record : kRecords) {
    SCOPED_TRACE(std::string(record.command) + " " + record.params + " " + record.answer);
    const CommandCase& command = Find(record.command);
    harness.Answer(command.path, TReply::Json(record.answer));
    const test::TCommandResult result = harness.Run(record.command, "tok", record.params);
    if (record.body) {
      ASSERT_EQ(result.requests.size(), 1u);
      EXPECT_EQ(result.requests[0].body, record.body);
    } else {
      EXPECT_TRUE(result.requests.empty());
    }
    EXPECT_EQ(result.reply, record.error
                                ? ExpectedReply("error", command.method, std::nullopt, record.error)
                                : ExpectedReply("success", command.method, record.response,
                                                command.successMessage));
  }
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The service's new credentials reach the host and nothing else: the log stays as it was.
TEST(CreateFirma, CredentialsAreNotLogged) {
  const std::filesystem::path log =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "logs" / "vornexaapi.log";
  const std::string before = FileText(log);
  TCommandHarness harness;
  const CommandCase& create = Find("Dealer_CreateFirma");
  harness.Answer(create.path, TReply::Json(create.answer));
  EXPECT_EQ(harness.Run(create.command, "tok", create.params).reply,
            ExpectedReply("success", create.method, create.response, create.successMessage));
  harness.Answer(create.path, TReply::Json(create.answer, 500));
  harness.Run(create.command, "tok", create.params);
  EXPECT_EQ(FileText(log), before);
}

} // namespace
} // namespace vx
