// The seventeen taxpayer, general and dealer commands end to end: every command through the
// common command suite, plus blank parameters, the dealer-login header rule and how their records
// read odd values.
#include "platform/process.h"
#include "support/command_suite.h"
#include "support/time_zone.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>

namespace vx::test {
namespace {

// Runs the seventeen taxpayer, general and dealer commands through the shared command-test
// support. kCommands holds one row per command, and both the parameterised CommandTest suite and
// the later tests look rows up by name. Further tables of exchanges check how blank parameter text
// is treated, and how request and answer records read and write values of unexpected kinds, with
// local time set to Europe/Istanbul. Separate tests check that a dealer login leaves no token
// behind, that an update answer keeps its message, and that company creation adds no line of this
// process to the log.
#define MUKELLEF "/api/IntegrationGibKullaniciListe/"
#define GENEL "/api/IntegrationGenelIslem/"
#define BAYI_GIRIS "/api/IntegrationBayiKullanici/"
#define BAYI "/api/IntegrationBayi/"
#define FIRMA "/api/IntegrationFirma/"

// Each sample is a service answer without "status" and "message", and that answer as the
// response record writes it.
const CommandCase kCommands[] = {
    // Members are written in declaration order; a missing required text goes out empty.
    {"Taxpayer_Check", MUKELLEF "CheckUser", "CheckUser", "CheckUser",
     "User check completed successfully", R"({"identifier":"1234567890"})",
     R"({"identifier":"1234567890","documentType":""})",
     AnswerSample{R"({"data":true,"extra":"x"})", R"({"data":true})"}},
    // Keys are case-sensitive: capitalised ones set nothing.
    {"Taxpayer_CheckDetail", MUKELLEF "CheckUserDetail", "CheckUserDetail", "CheckUserDetail",
     "User detail check completed successfully", R"({"Identifier":"1","DocumentType":"EFATURA"})",
     R"({"identifier":"","documentType":""})",
     AnswerSample{R"({"data":[{"alias":"urn:mail:defaultpk","identifier":"1"}],"totalCount":1})",
                  R"({"totalCount":1,"data":[{"identifier":"1","alias":"urn:mail:defaultpk"}]})"}},
    {"Taxpayer_GetUserList", MUKELLEF "GetGibUserListFile", "GetGibUserListFile",
     "GetGibUserListFile", "GIB user list file retrieved successfully", R"({"anything":[1]})", "{}",
     AnswerSample{R"({"data":"UEsDBA=="})", R"({"data":"UEsDBA=="})"}, Order::StatusFirst,
     Params::Blank},

    {"General_GetBankList", GENEL "GetBankList", "GetBankList", "GetBankList",
     "Bank list retrieved successfully", R"({"companyIdentifier":"C1"})",
     R"({"companyIdentifier":"C1"})",
     AnswerSample{
         R"({"data":[{"currenyCode":"TRY","iban":"TR01","bankName":"B","accountName":"A"}]})",
         R"({"data":[{"accountName":"A","bankName":"B","iban":"TR01","currenyCode":"TRY"}]})"},
     Order::StatusFirst, Params::Blank},
    {"General_GetXsltList", GENEL "GetXsltTemplateList", "GetXsltTemplateList", "GetXsltList",
     "XSLT template list retrieved successfully", R"({"CompanyIdentifier":"C1"})", "{}",
     AnswerSample{R"({"data":[{"profile":"TICARIFATURA","isDefault":true,"xsltName":"X"}]})",
                  R"({"data":[{"xsltName":"X","isDefault":true,"profile":"TICARIFATURA"}]})"},
     Order::StatusFirst, Params::Blank},
    // A number under a text member travels as its number text.
    {"General_GetKontorInfo", GENEL "GetKontorInfo", "GetKontorInfo", "GetKontorInfo",
     "Kontor info retrieved successfully", R"({"companyIdentifier":1234567890})",
     R"({"companyIdentifier":"1234567890"})",
     AnswerSample{R"({"data":12.75,"exceptionMessage":""})",
                  R"({"exceptionMessage":"","data":12.75})"},
     Order::StatusFirst, Params::Blank},
    {"General_GetPrefixLastDocNo", GENEL "GetPrefixLastDocNo", "GetPrefixLastDocNo",
     "GetPrefixLastDocNo", "Prefix last document number retrieved successfully",
     R"({"companyIdentifier":"C1","prefix":"ABC"})", R"({"prefix":"ABC","companyIdentifier":"C1"})",
     AnswerSample{R"({"data":"ABC2024000000012"})", R"({"data":"ABC2024000000012"})"}},

    {"Dealer_Login", BAYI_GIRIS "BayiLogin", "BayiLogin", "BayiLogin",
     "Bayi login completed successfully", R"({"userName":"dealer"})",
     R"({"userName":"dealer","password":""})",
     AnswerSample{
         R"({"refreshToken":"RT","jwtToken":{"expiration":"2030-01-02T03:04:05Z","accessToken":"AT"}})",
         R"({"jwtToken":{"accessToken":"AT","expiration":"2030-01-02T03:04:05.000Z"},)"
         R"("refreshToken":"RT"})"},
     Order::MessageFirst, Params::Object, Token::NotStored},
    {"Dealer_RefreshToken", BAYI_GIRIS "BayiRefreshToken", "BayiRefreshToken", "BayiRefreshToken",
     "Bayi token refresh completed successfully", R"({"refreshToken":"RT"})",
     R"({"refreshToken":"RT"})",
     AnswerSample{R"({"refreshToken":"RT2","jwtToken":{"accessToken":"AT2"}})",
                  R"({"jwtToken":{"accessToken":"AT2"},"refreshToken":"RT2"})"},
     Order::MessageFirst, Params::Object, Token::NotStored},
    // The created credentials pass through to the host, in declaration order.
    {"Dealer_CreateFirma", FIRMA "Create", "CreateFirma", "CreateFirma",
     "Firma created successfully", "{}",
     R"({"identifier":"","email":"","phone":"","taxOfficeName":""})",
     AnswerSample{
         R"({"webServiceUserPassword":"w-secret","webServiceUserName":"ws","portalUserPassword":)"
         R"("p-secret","portalUserName":"portal"})",
         R"({"portalUserName":"portal","portalUserPassword":"p-secret","webServiceUserName":"ws",)"
         R"("webServiceUserPassword":"w-secret"})"},
     Order::MessageFirst},
    // Requests without members take any object and send an empty one.
    {"Dealer_GetAllCredits", FIRMA "GetAllCredits", "GetAllCredits", "GetFirmaKontorList",
     "Firma kontor list retrieved successfully", R"({"identifier":"1"})", "{}",
     AnswerSample{R"({"companiesCredits":[{"credits":150.5,"title":"T","identifier":"1"}]})",
                  R"({"companiesCredits":[{"identifier":"1","title":"T","credits":150.5}]})"},
     Order::MessageFirst},
    {"Dealer_PartnerContract", BAYI "PartnerContract", "PartnerContract", "PartnerContract",
     "Partner contract retrieved successfully", R"({"a":{"b":[]}})", "{}",
     AnswerSample{
         R"({"contractList":[{"price":2.5,"balance":1500.25,"credit":1000,"refId":"K1"}]})",
         R"({"contractList":[{"refId":"K1","credit":1000,"balance":1500.25,"price":2.5}]})"},
     Order::MessageFirst},
    {"Dealer_AddCredits", FIRMA "AddCredits", "AddCredits", "AddCredits",
     "Credits added successfully", R"({"contractId":"K1","identifier":"1","credit":10})",
     R"({"credit":10,"identifier":"1","contractId":"K1"})", AnswerSample{R"({"credit":10})", "{}"},
     Order::MessageFirst},
    {"Dealer_GetCreditsByIdentifier", FIRMA "GetCreditsByIdentifier", "GetCreditsByIdentifier",
     "GetCreditsByIdentifier", "Credits by identifier retrieved successfully",
     R"({"identifier":"1"})", R"({"identifier":"1"})",
     AnswerSample{R"({"companyCredits":{"credits":3,"identifier":"1"}})",
                  R"({"companyCredits":{"identifier":"1","credits":3}})"},
     Order::MessageFirst},
    {"Dealer_GetActivationStatus", FIRMA "GetActivationStatus", "GetActivationStatus",
     "GetActivationStatus", "Activation status retrieved successfully",
     R"({"companyIdentifier":"1"})", R"({"companyIdentifier":"1"})",
     AnswerSample{R"({"licenceStatuses":[{"status":"ACTIVE","gibStatus":"OK","refId":"R"}]})",
                  R"({"licenceStatuses":[{"refId":"R","gibStatus":"OK","status":"ACTIVE"}]})"},
     Order::MessageFirst},
    {"Dealer_CreateActivation", FIRMA "CreateActivation", "CreateActivation", "CreateActivation",
     "Activation created successfully",
     R"({"companyIdentifier":"1","licenceType":"EFATURA","pkAlias":"PK","gbAlias":"GB"})",
     R"({"gbAlias":"GB","pkAlias":"PK","licenceType":"EFATURA","companyIdentifier":"1"})",
     AnswerSample{R"({"exceptionMessage":"none"})", R"({"exceptionMessage":"none"})"}},
    // Answers with the creation's answer record.
    {"Dealer_UpdateActivation", FIRMA "UpdateActivation", "UpdateActivation", "UpdateActivation",
     "Activation updated successfully",
     R"({"companyIdentifier":"1","licenceType":"L","workScopeCode":"W","refId":"R"})",
     R"({"refId":"R","workScopeCode":"W","licenceType":"L","companyIdentifier":"1"})",
     AnswerSample{R"({"exceptionMessage":"none","portalUserName":"x"})",
                  R"({"exceptionMessage":"none"})"}},
};

#undef MUKELLEF
#undef GENEL
#undef BAYI_GIRIS
#undef BAYI
#undef FIRMA

// Runs the shared CommandTest suite once per row; CommandName names each instance, so a failure
// shows which command broke.
INSTANTIATE_TEST_SUITE_P(AllCommands, CommandTest, ::testing::ValuesIn(kCommands), CommandName);

TEST(CommandNames, CasesCoverTheTaxpayerGeneralAndDealerAreas) {
  // Checks the row names against the three prefixes Taxpayer_, General_ and Dealer_.
  ExpectCoversAreas(kCommands, {"Taxpayer_", "General_", "Dealer_"});
}

TEST(CommandNames, NearMissesAreNotCommands) {
  // Names that differ only in case, carry a trailing space, are a bare prefix, use a path segment
  // or use another area's prefix must not resolve to a command. For example,
  // General_GetXsltTemplateList is the path text, while the command is General_GetXsltList.
  ExpectNoSuchCommands({"Dealer_login", "Taxpayer_Check ", "Taxpayer_check", "Dealer_",
                        "General_GetXsltTemplateList", "Dealer_Create", "Dealer_BayiLogin",
                        "General_GetAllCredits"});
}

// Only text that is empty once characters up to code 32 are trimmed counts as blank; other text
// is parsed as it stands.
const ExchangeCase kBlanks[] = {
    {"Taxpayer_GetUserList", "", "{}"},
    {"Taxpayer_GetUserList", " \t\r\n\x01\x1f ", "{}"},
    {"Taxpayer_GetUserList", "{}", "{}"},
    {"Taxpayer_GetUserList", R"( {"identifier" : 1} )", "{}"},
    {"General_GetBankList", "", "{}"},
    {"General_GetBankList", "\r\n  ", "{}"},
    {"General_GetBankList", R"( {"companyIdentifier":"C1"} )", R"({"companyIdentifier":"C1"})"},
    {"General_GetBankList", R"({"companyIdentifier":null})", R"({"companyIdentifier":""})"},
    {"General_GetXsltList", "", "{}"},
    {"General_GetXsltList", " \n", "{}"},
    {"General_GetXsltList", R"({"companyIdentifier":"C1"})", R"({"companyIdentifier":"C1"})"},
    {"General_GetXsltList", " x ", nullptr, kUnreadable},
    {"General_GetKontorInfo", "", "{}"},
    {"General_GetKontorInfo", "\t", "{}"},
    {"General_GetKontorInfo", R"({"companyIdentifier":"C1"})", R"({"companyIdentifier":"C1"})"},
    {"General_GetKontorInfo", "[]", nullptr, kUnreadable},
    // The same parameters where blank text is no request.
    {"General_GetPrefixLastDocNo", "", nullptr, kUnreadable},
    {"General_GetPrefixLastDocNo", " \r\n", nullptr, kUnreadable},
    {"General_GetPrefixLastDocNo", "{}", "{}"},
    {"Taxpayer_Check", "", nullptr, kUnreadable},
    {"Dealer_GetAllCredits", "", nullptr, kUnreadable},
    {"Dealer_GetAllCredits", "  ", nullptr, kUnreadable},
    {"Dealer_GetAllCredits", "{}", "{}"},
    {"Dealer_PartnerContract", "", nullptr, kUnreadable},
    {"Dealer_PartnerContract", "\t\r\n", nullptr, kUnreadable},
    {"Dealer_PartnerContract", R"({"contractList":[{"refId":"K"}]})", "{}"},
    {"Dealer_GetAllCredits", R"({"":1,"x":{"y":[2]}})", "{}"},
};

// kBlanks rows give a command, the parameter text, the request body expected (null when none is
// sent) and, where one is expected, an error. Blank text such as " \t\r\n\x01\x1f " becomes the
// empty request {} for the four Params::Blank commands. For General_GetPrefixLastDocNo,
// Taxpayer_Check, Dealer_GetAllCredits and Dealer_PartnerContract, blank text is kUnreadable and
// sends nothing.
TEST(BlankParameters, GiveAnEmptyRequestOnlyWhereAllowed) {
  // Non-blank text must still be a JSON object, even for the blank-tolerant commands, so " x " and
  // "[]" are unreadable. A null under a text member goes out as empty text, and requests without
  // members send {} for any object, even {"":1,"x":{"y":[2]}}.
  ExpectExchanges(kCommands, kBlanks);
}

// Each call has its own client: a dealer login stores nothing that a later command could send.
TEST(DealerLogin, LeavesNoTokenForLaterCommands) {
  // One harness serves both commands, and the login answer carries the access token AT, which no
  // later request may carry.
  CommandHarness harness;
  const CommandCase& login = Find(kCommands, "Dealer_Login");
  const CommandCase& create = Find(kCommands, "Dealer_CreateFirma");
  harness.Answer(login.path, Reply::Json(R"({"jwtToken":{"accessToken":"AT"},"status":true})"));
  harness.Answer(create.path, Reply::Json("{}"));

  // The host token "host" gives the login both bearer headers as "Bearer host".
  const CommandResult first = harness.Run(login.command, "host", login.params);
  ASSERT_EQ(first.requests.size(), 1u);
  EXPECT_EQ(CommandHeaders(first.requests[0]),
            ExpectedHeaders(login, {"host", "Bearer host", "Bearer host"}));

  // Each later command sends only what its own call passes. An empty token is expected to send
  // neither bearer header, and "other" sends "Bearer other", so neither the login's token nor
  // "host" persists.
  for (const TokenCase& token :
       {TokenCase{"", nullptr, nullptr}, TokenCase{"other", "Bearer other", "Bearer other"}}) {
    SCOPED_TRACE(token.token);
    const CommandResult next = harness.Run(create.command, token.token, "{}");
    ASSERT_EQ(next.requests.size(), 1u);
    EXPECT_EQ(CommandHeaders(next.requests[0]), ExpectedHeaders(create, token));
  }
}

TEST(DealerLogin, HandsTheWholeAnswerToTheHost) {
  CommandHarness harness;
  const CommandCase& login = Find(kCommands, "Dealer_Login");
  // The answer holds status, message and both tokens, and the whole of it must reach the host as
  // the reply's data.
  harness.Answer(
      login.path,
      Reply::Json(R"({"status":true,"message":"Welcome","refreshToken":"RT",)"
                  R"("jwtToken":{"accessToken":"AT","expiration":"2031-05-06T07:08:09.5Z"}})"));
  // A fraction of .5 in the expiration is written back with three digits as .500, and the answer's
  // "Welcome" also becomes the reply's message.
  EXPECT_EQ(
      harness.Run(login.command, "", R"({"userName":"u","password":"p"})").reply,
      ExpectedReply("success", "BayiLogin",
                    R"({"jwtToken":{"accessToken":"AT","expiration":"2031-05-06T07:08:09.500Z"},)"
                    R"("refreshToken":"RT","message":"Welcome","status":true})",
                    "Welcome"));
}

TEST(UpdateActivation, TrueStatusWithMessageIsASuccessCarryingThatMessage) {
  CommandHarness harness;
  const CommandCase& update = Find(kCommands, "Dealer_UpdateActivation");
  // A true status with a message counts as a success, and the reply carries "Done" as its message.
  harness.Answer(update.path, Reply::Json(R"({"message":"Done","status":true})"));
  EXPECT_EQ(
      harness.Run(update.command, "tok", "{}").reply,
      ExpectedReply("success", "UpdateActivation", R"({"status":true,"message":"Done"})", "Done"));
}

// Local time is Istanbul, three hours east of UTC all year: date-times without a zone are local.
const ExchangeCase kRecords[] = {
    // Company creation: required texts only, lists as given, a false flag kept.
    {"Dealer_CreateFirma", R"({"licenceList":[]})",
     R"({"identifier":"","email":"","phone":"","taxOfficeName":"","licenceList":[]})"},
    {"Dealer_CreateFirma", R"({"licenceList":null,"Email":"x"})",
     R"({"identifier":"","email":"","phone":"","taxOfficeName":""})"},
    {"Dealer_CreateFirma", R"({"licenceList":[3,{}],"canCreateWebServiceUser":false})",
     R"({"identifier":"","email":"","phone":"","taxOfficeName":"","canCreateWebServiceUser":false,)"
     R"("licenceList":[null,{}]})"},
    {"Dealer_CreateFirma",
     R"({"licenceList":[{"activationDate":"2024-03-01","licenceType":"EFATURA"},)"
     R"({"activationDate":"20240301T101500"}]})",
     R"({"identifier":"","email":"","phone":"","taxOfficeName":"","licenceList":[)"
     R"({"licenceType":"EFATURA","activationDate":"2024-02-29T21:00:00.000Z"},)"
     R"({"activationDate":"2024-03-01T07:15:00.000Z"}]})"},
    {"Dealer_CreateFirma", R"({"licenceList":[{"activationDate":"next monday"}]})", nullptr,
     "Value next monday is not a valid datetime"},
    {"Dealer_CreateActivation", R"({"activationDate":"2024-03-01T10:00:00"})",
     R"({"activationDate":"2024-03-01T07:00:00.000Z"})"},
    {"Dealer_UpdateActivation", R"({"activationDate":"2024-03-01T10:00:00+05:00","refId":7})",
     R"({"refId":"7","activationDate":"2024-03-01T05:00:00.000Z"})"},
    // Integer members take only plain integer numbers.
    {"Dealer_AddCredits", R"({"credit":"10"})", R"({"credit":0})"},
    {"Dealer_AddCredits", R"({"credit":7.5})", R"({"credit":0})"},
    {"Dealer_AddCredits", R"({"credit":5.0})", nullptr, "'5.0' is not a valid integer value"},
    {"Dealer_AddCredits", R"({"credit":1e3})", nullptr, "'1e3' is not a valid integer value"},
    // Numbers under text members travel as their number text; other kinds as empty text.
    {"Dealer_Login", R"({"userName":12345678901,"password":true})",
     R"({"userName":"12345678901","password":""})"},
    {"Taxpayer_Check", R"({"identifier":1.50,"documentType":null})",
     R"({"identifier":"1.5","documentType":""})"},

    // Registry detail: non-object items stay as null; integers and date-times read strictly.
    {"Taxpayer_CheckDetail", "{}", R"({"identifier":"","documentType":""})", nullptr,
     R"({"data":[{"identifier":"1"},5,{"alias":"A"}]})",
     R"({"data":[{"identifier":"1"},null,{"alias":"A"}]})"},
    {"Taxpayer_CheckDetail", "{}", R"({"identifier":"","documentType":""})", nullptr,
     R"({"totalCount":"3","data":{}})", R"({"totalCount":0})"},
    {"Taxpayer_CheckDetail", "{}", R"({"identifier":"","documentType":""})",
     "'5.0' is not a valid integer value", R"({"totalCount":5.0})"},
    {"Taxpayer_CheckDetail", "{}", R"({"identifier":"","documentType":""})", nullptr,
     R"({"data":[{"aliasCreationTime":"2024-03-01T10:00:00","firstCreationTime":)"
     R"("2024-03-01T10:00:00Z","aliasDeletionTime":"2024-03-01T10:00:00.25-02:00"}]})",
     R"({"data":[{"firstCreationTime":"2024-03-01T10:00:00.000Z","aliasCreationTime":)"
     R"("2024-03-01T07:00:00.000Z","aliasDeletionTime":"2024-03-01T12:00:00.250Z"}]})"},
    {"Taxpayer_CheckDetail", "{}", R"({"identifier":"","documentType":""})",
     "Value 31.12.2024 is not a valid datetime",
     R"({"data":[{},{"firstCreationTime":"31.12.2024"}]})"},

    // General lookups: the one-letter-short currency key, Doubles, texts and lists.
    {"General_GetBankList", "", "{}", nullptr, R"({"data":[{"currencyCode":"TRY","iban":"TR01"}]})",
     R"({"data":[{"iban":"TR01"}]})"},
    {"General_GetKontorInfo", "", "{}", nullptr, R"({"data":"12.75"})", R"({"data":0})"},
    {"General_GetPrefixLastDocNo", "{}", "{}", nullptr, R"({"data":42})", R"({"data":"42"})"},
    {"General_GetXsltList", "", "{}", nullptr, R"({"data":[]})", R"({"data":[]})"},
    {"General_GetXsltList", "", "{}", nullptr, R"({"data":null})"},

    // Dealer answers: a text status inside a licence status, one item that is no object, dates.
    {"Dealer_GetActivationStatus", "{}", "{}", nullptr,
     R"({"licenceStatuses":[{"status":true},{"status":7},{"status":"PASIF","activationDate":)"
     R"("2024-06-01"}]})",
     R"({"licenceStatuses":[{"status":""},{"status":"7"},{"status":"PASIF","activationDate":)"
     R"("2024-05-31T21:00:00.000Z"}]})"},
    {"Dealer_GetCreditsByIdentifier", "{}", "{}", nullptr,
     R"({"companyCredits":[{"identifier":"1"}]})"},
    {"Dealer_PartnerContract", "{}", "{}", nullptr,
     R"({"contractList":[{"balance":1500.25,"endDate":"2024-12-31T23:59:59","startDate":)"
     R"("2024-01-01","credit":"9"}]})",
     R"({"contractList":[{"startDate":"2023-12-31T21:00:00.000Z","endDate":)"
     R"("2024-12-31T20:59:59.000Z","credit":0,"balance":1500.25}]})"},
};

// On the answer side, list items that are not objects become null, such as 5 in a data list or 3
// in a licence list. A null list is left out, while an empty one is written. currencyCode in its
// usual spelling is ignored because the record reads currenyCode, and a number sent as text under
// a Double reads as 0.
TEST(RecordForms, ReadAndWriteOddValuesByTheirMemberTypes) {
  // Sets local time to Europe/Istanbul, three hours east of UTC, for this test's scope. A date
  // without a zone then becomes 21:00 UTC on the previous day, and 10:00 local becomes 07:00Z.
  // Explicit offsets take precedence: 10:00 at +05:00 gives 05:00Z, and 10:00:00.25 at -02:00
  // gives 12:00:00.250Z.
  const ScopedTimeZone zone("Europe/Istanbul");
  // Integer members read only plain integers: text such as "10" and a fraction such as 7.5 both
  // read as 0, while 5.0 and 1e3 fail the exchange with an error naming the literal. Numbers under
  // text members go out as their number text, so 1.50 becomes "1.5", while booleans and null
  // become empty text.
  ExpectExchanges(kCommands, kRecords);
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as bytes; a missing file yields empty text, so a log not yet written
  // counts as size 0.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The service's new credentials reach the host and nothing else: this process adds no line to
// the log (other test processes may append to the same file meanwhile).
TEST(CreateFirma, CredentialsAreNotLogged) {
  const std::filesystem::path log =
      platform::ExecutablePath().parent_path() / "logs" / "vornexaapi.log";
  // Only the size before the calls is kept, and the later read takes everything appended after it.
  const std::size_t before = FileText(log).size();
  CommandHarness harness;
  const CommandCase& create = Find(kCommands, "Dealer_CreateFirma");
  // The sample answer carries new portal and web-service passwords, and the success reply must
  // hand them to the host unchanged.
  harness.Answer(create.path, Reply::Json(create.sample.answer));
  EXPECT_EQ(harness.Run(create.command, "tok", create.params).reply,
            Success(create, create.sample.response));
  // A 500 answer with the same body drives the failure path, which must not add a line for this
  // process either.
  harness.Answer(create.path, Reply::Json(create.sample.answer, 500));
  harness.Run(create.command, "tok", create.params);
  // Lines that other processes appended meanwhile are included here; only a line with this
  // process's PID tag fails the check.
  const std::string added = FileText(log).substr(before);
  EXPECT_EQ(added.find("[PID:" + std::to_string(platform::ProcessId()) + "]"), std::string::npos)
      << added;
}

} // namespace
} // namespace vx::test
