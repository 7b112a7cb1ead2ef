// The account records (grid loading, dealers and credits, companies, services and contracts,
// portal login, users and roles, dashboards): where their JSON forms need a second look. Keys that
// look alike but differ, members of one name whose kinds differ between records, members of the
// record's own type, records without a response head, and records without members, which keep
// the object they were read from.
#include "records/records.h"
#include "runtime/errors.h"
#include "support/record_forms.h"
#include "support/run_on_stack.h"
#include "support/time_zone.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace vx {
namespace {

// Date-times are read as local time and written as UTC; a zone three hours east of UTC without
// daylight saving time shows the conversion and keeps it exact.
class AccountRecords : public test::RecordForms {
protected:
  // Pins the zone once for the whole suite, before any case reads or writes a date-time. Local
  // midnight of a date is written as 21:00 UTC of the day before, while a text that already ends
  // in Z keeps its hour and only gains milliseconds.
  static void SetUpTestSuite() { PinTimeZone("Europe/Istanbul"); }
};

using test::kRewrite;
using ReadCase = test::RecordForms::ReadCase;
using ErrorCase = test::RecordForms::ErrorCase;

// Each case names a record type through kRewrite, the JSON read and the JSON expected back.
// Written members follow the record's own order, not the input's, and members the record lacks,
// such as "x", are dropped.
TEST_F(AccountRecords, GridLoading) {
  // TLoadOptions has the single member "filter", which holds a whole TDataSourceLoadOptions.
  // Anything but an object there leaves it unset, so the wrapper is written as {}.
  const auto options = kRewrite<TLoadOptions>;
  // In the option set, list members keep objects and write any other element as null. A member
  // read with any value is written, false and [] included, and key lists follow the text rule: 7
  // becomes "7" and null becomes "".
  const auto optionSet = kRewrite<TDataSourceLoadOptions>;
  // A page keeps its rows exactly as sent (1.50 stays 1.50), writes summary values that are no
  // objects as null, drops a null row list and keeps a groupCount of -1. The last case's answer
  // needs an object as its data, so an array leaves it unset.
  const auto page = kRewrite<TLoadResult>;
  const ReadCase cases[] = {
      {"the wrapper's \"filter\" is the whole option set", options,
       R"({"filter":{"take":20,"skip":0,"x":1}})", R"({"filter":{"skip":0,"take":20}})"},
      {"the option set's own \"filter\" sits one level down", options,
       R"({"filter":{"filter":[{"f":1}]}})", R"({"filter":{"filter":[{"f":1}]}})"},
      {"an option set that is an array is nil", options, R"({"filter":["skip",1]})", "{}"},
      {"an option set that is a text is nil", options, R"({"filter":"skip"})", "{}"},
      {"filter elements that are texts come back as nulls", optionSet,
       R"({"filter":["name","=","x"]})", R"({"filter":[null,null,null]})"},
      {"a nested filter array is one nil element", optionSet, R"({"filter":[["name","=","x"]]})",
       R"({"filter":[null]})"},
      {"a filter that is an object is nil", optionSet, R"({"filter":{"name":"x"}})", "{}"},
      {"sort criteria, a text element as null", optionSet,
       R"({"sort":[{"desc":true,"selector":"ad"},"ad"]})",
       R"({"sort":[{"selector":"ad","desc":true},null]})"},
      {"switches set to false are written, an empty list is an empty array", optionSet,
       R"({"select":[],"remoteSelect":false,"requireTotalCount":false})",
       R"({"requireTotalCount":false,"select":[],"remoteSelect":false})"},
      {"the two summary lists are independent", optionSet,
       R"({"groupSummary":[{"selector":"t","summaryType":"sum"}]})",
       R"({"groupSummary":[{"selector":"t","summaryType":"sum"}]})"},
      {"key lists by the text rule", optionSet, R"({"primaryKey":["id",7,null]})",
       R"({"primaryKey":["id","7",""]})"},
      {"rows keep what the service sent; summary values that are no objects are nulls", page,
       R"({"summary":[1,2.5],"totalCount":57,"data":[{"id":"r1","n":[1.50]},{}]})",
       R"({"data":[{"id":"r1","n":[1.50]},{}],"totalCount":57,"summary":[null,null]})"},
      {"null rows are no list", page, R"({"data":null,"groupCount":-1})", R"({"groupCount":-1})"},
      {"an empty page", page, "{}", "{}"},
      {"a page that is not an object is nil in its answer",
       kRewrite<TGetAllKontorPaketTalepQueryResponse>, R"({"status":true,"data":[{}]})",
       R"({"status":true})"},
  };
  ExpectRewrites(cases);
}

// For TBayi, a null credit list is dropped, an empty one is written as [], and a non-object entry
// becomes null. The parent dealer nests to any depth, each level written in member order.
TEST_F(AccountRecords, DealersAndCompanies) {
  // Records are read as trees: an entry naming dealer d1 again gets its own nested copy, not a
  // link back to its holder.
  const auto dealer = kRewrite<TBayi>;
  // TFirma writes a numeric postaKodu as the text "34000" and drops a credit list that is an
  // object. In this group a null gibKod is written as 0 and the text "true" under gidenMi as
  // false, while a null list is dropped.
  const auto company = kRewrite<TFirma>;
  // In TBayiKontor and TFirmaKontor, kontorMiktar holds whole values: 7.5 and the text "250" are
  // both written back as 0, while kalanKontorMiktari keeps 12.5.
  const auto companyCredit = kRewrite<TFirmaKontor>;
  // TGidenZarf reads only the spelling "envelopId", so "envelopeId" is dropped even when alone.
  // Its own firma and the one under file stay two records. In TKontorPaketSiparis,
  // kontorPaketTipId and kontorPaketTipi are likewise separate keys.
  const auto envelope = kRewrite<TGidenZarf>;
  const ReadCase cases[] = {
      {"a chain of parent dealers", dealer,
       R"({"ustBayi":{"ustBayi":{"unvan":"C"},"unvan":"B"},"unvan":"A"})",
       R"({"unvan":"A","ustBayi":{"unvan":"B","ustBayi":{"unvan":"C"}}})"},
      {"an empty credit list", dealer, R"({"bayiKontorList":[]})", R"({"bayiKontorList":[]})"},
      {"a null credit list", dealer, R"({"bayiKontorList":null})", "{}"},
      {"a credit list with a number and an entry", dealer,
       R"({"bayiKontorList":[5,{"kontorMiktar":3}]})",
       R"({"bayiKontorList":[null,{"kontorMiktar":3}]})"},
      {"a credit entry holds its own copy of the same dealer", dealer,
       R"({"id":"d1","bayiKontorList":[{"bayiId":"d1","bayi":{"id":"d1"}}]})",
       R"({"id":"d1","bayiKontorList":[{"bayiId":"d1","bayi":{"id":"d1"}}]})"},
      {"the package type's id and record are two keys", kRewrite<TKontorPaketSiparis>,
       R"({"kontorPaketTipi":{"id":"b"},"kontorPaketTipId":"a"})",
       R"({"kontorPaketTipId":"a","kontorPaketTipi":{"id":"b"}})"},
      {"remaining credits keep their fraction, granted credits are whole", kRewrite<TBayiKontor>,
       R"({"kalanKontorMiktari":12.5,"kontorMiktar":7.5})",
       R"({"kontorMiktar":0,"kalanKontorMiktari":12.5})"},
      {"a service that names its company again, then a number", company,
       R"({"firmaHizmetList":[{"firma":{"unvan":"F2"}},5],"unvan":"F1"})",
       R"({"unvan":"F1","firmaHizmetList":[{"firma":{"unvan":"F2"}},null]})"},
      {"a credit list that is an object", company, R"({"firmaKontorList":{}})", "{}"},
      {"an empty credit list", company, R"({"firmaKontorList":[]})", R"({"firmaKontorList":[]})"},
      {"the postal code is text", company, R"({"postaKodu":34000})", R"({"postaKodu":"34000"})"},
      {"the two switches", company, R"({"canSendInvoiceBefore8Day":true,"hasPremiumQueue":false})",
       R"({"hasPremiumQueue":false,"canSendInvoiceBefore8Day":true})"},
      {"granted credits as a number", companyCredit, R"({"kontorMiktar":250})",
       R"({"kontorMiktar":250})"},
      {"granted credits as a text", companyCredit,
       R"({"kontorMiktar":"250","kalanKontorMiktari":12.5})",
       R"({"kontorMiktar":0,"kalanKontorMiktari":12.5})"},
      {"a null status code", kRewrite<TZarfDurum>, R"({"gibKod":null})", R"({"gibKod":0})"},
      {"the envelope id is spelled envelopId", envelope, R"({"envelopeId":"E","envelopId":"F"})",
       R"({"envelopId":"F"})"},
      {"envelopeId is no member of an envelope", envelope, R"({"envelopeId":"E"})", "{}"},
      {"the company and the file's company are two records", envelope,
       R"({"file":{"firma":{"unvan":"X"}},"firma":{"unvan":"X"}})",
       R"({"firma":{"unvan":"X"},"file":{"firma":{"unvan":"X"}}})"},
      {"a text under a Boolean", kRewrite<TBelgeFile>, R"({"gidenMi":"true"})",
       R"({"gidenMi":false})"},
  };
  ExpectRewrites(cases);
}

// One member name can have different kinds in different records, so each case fixes the record it
// reads.
TEST_F(AccountRecords, OperationsOnCreditsBankAccountsCompaniesAndServices) {
  // kontorAdet is text in both package records: 100 becomes "100" and null becomes "". The number
  // member tutar, read as 99.90, comes back as 99.9, unlike page rows, which are kept as sent.
  const auto package = kRewrite<TKontorPaketListItemDto>;
  // The remaining credits keep 12.5 as a number, and the text "12.5" reads 0.
  const auto remaining = kRewrite<TGetKalanFirmaKontorQueryResponse>;
  // postaKodu differs by record: the create request keeps 34000 as a number and reads the text
  // "34000" as 0, while the update request writes the number as text.
  const auto createCompany = kRewrite<TCreateFirmaCommandRequest>;
  // TFirmaItemDto does not read createdDate: the text "x" raises no error and is not written.
  // isActive comes after hasPremiumQueue in the output.
  const auto companyItem = kRewrite<TFirmaItemDto>;
  // A licence object is kept as sent and a null one is dropped. In the licence list, a text item
  // becomes null.
  const auto licence = kRewrite<TGetByIdHizmetLisansQueryResponse>;
  // The bytes to sign are written back exactly as read, and an empty text is still written as "".
  const auto signing = kRewrite<TFirmaKullaniciAcmaImzalaQueryRequest>;
  // The same account text serves the update and get-one answers. Its members are already in
  // written order, so input and output are one string.
  const std::string account =
      R"({"id":"1","hesapAdi":"H","bankaAdi":"B","iban":"TR00","paraBirimiId":"TRY"})";
  // TCreateKontorPaketTalepCommandRequest reads only paketId and TGetPaymentTokenQueryRequest only
  // kontorPaketId. The activation request spells "envelopeId", the opposite of TGidenZarf, and an
  // answer made of the response head alone writes only status.
  const ReadCase cases[] = {
      {"a credit count held as text", package, R"({"kontorAdet":100})", R"({"kontorAdet":"100"})"},
      {"a null credit count", package, R"({"kontorAdet":null})", R"({"kontorAdet":""})"},
      {"an order's credit count is text too", kRewrite<TKontorPaketSiparisListItemDto>,
       R"({"kontorAdet":5,"tutar":99.90})", R"({"tutar":99.9,"kontorAdet":"5"})"},
      {"remaining credits keep their fraction", remaining, R"({"data":12.5})", R"({"data":12.5})"},
      {"remaining credits as a text", remaining, R"({"data":"12.5"})", R"({"data":0})"},
      {"bank account ids by the text rule", kRewrite<TBankaHesapBilgiItemDto>,
       R"({"bankaHesapIdList":["a",5,null]})", R"({"bankaHesapIdList":["a","5",""]})"},
      {"the integrator's names end in Ad, its logo stays as sent",
       kRewrite<TEntegratorBankaHesapListItemDto>,
       R"({"bankaLogoBase64":"not base64!","bankaAdi":"x","bankaAd":"B"})",
       R"({"bankaAd":"B","bankaLogoBase64":"not base64!"})"},
      {"the update answer's account", kRewrite<TUpdateFirmaBankaHesapCommandResponse>,
       R"({"data":)" + account + "}", R"({"data":)" + account + "}"},
      {"the get-one answer's account", kRewrite<TGetByIdFirmaBankaHesapQueryResponse>,
       R"({"data":)" + account + "}", R"({"data":)" + account + "}"},
      {"a package request names its package paketId",
       kRewrite<TCreateKontorPaketTalepCommandRequest>, R"({"kontorPaketId":"k","paketId":"p"})",
       R"({"paketId":"p"})"},
      {"a payment token names it kontorPaketId", kRewrite<TGetPaymentTokenQueryRequest>,
       R"({"paketId":"p","kontorPaketId":"k"})", R"({"kontorPaketId":"k"})"},
      {"a spending entry's message is its own", kRewrite<TGetAllKontorHarcamaQueryResponse>,
       R"({"data":[{"message":"spent","listNumber":1}],"message":"ok"})",
       R"({"message":"ok","data":[{"listNumber":1,"message":"spent"}]})"},
      {"the create request's postal code is a number", createCompany, R"({"postaKodu":34000})",
       R"({"postaKodu":34000})"},
      {"a text postal code reads 0 there", createCompany, R"({"postaKodu":"34000"})",
       R"({"postaKodu":0})"},
      {"the update request's postal code is text", kRewrite<TUpdateFirmaCommandRequest>,
       R"({"postaKodu":34000})", R"({"postaKodu":"34000"})"},
      {"no company", kRewrite<TGetByIdFirmaQueryResponse>, R"({"data":null})", "{}"},
      {"an empty company", kRewrite<TGetByIdFirmaQueryResponse>, R"({"data":{}})",
       R"({"data":{}})"},
      {"isActive follows hasPremiumQueue", companyItem,
       R"({"isActive":true,"hasPremiumQueue":true,"id":"1","createdDate":"x"})",
       R"({"id":"1","hasPremiumQueue":true,"isActive":true})"},
      {"an empty service list", companyItem, R"({"firmaHizmetList":[]})",
       R"({"firmaHizmetList":[]})"},
      {"a licence keeps what the service sent", licence, R"({"data":{"ad":"L"}})",
       R"({"data":{"ad":"L"}})"},
      {"no licence", licence, R"({"data":null})", "{}"},
      {"licences, a text among them", kRewrite<TGetAllHizmetLisansQueryResponse>,
       R"({"data":[{"a":1},{},"x"]})", R"({"data":[{"a":1},{},null]})"},
      {"a company that is a text", kRewrite<TFirmaHizmetItemDto>, R"({"firma":"F"})", "{}"},
      {"a contract's numbers are numbers and its date comes last", kRewrite<TFirmaSozlesmeItemDto>,
       R"({"createdDate":"2024-03-05T10:00:00Z","firmaHizmetList":[],"sozlesmeNo":7,)"
       R"("referansNo":8,"path":"p"})",
       R"({"sozlesmeNo":7,"referansNo":8,"path":"p","firmaHizmetList":[],)"
       R"("createdDate":"2024-03-05T10:00:00.000Z"})"},
      {"an activation's envelope id is spelled envelopeId",
       kRewrite<TFirmaHizmetAktivasyonCommandRequest>,
       R"({"key":"k","firmaHizmetAktivasyonRequestDtoList":[{"envelopId":"x","envelopeId":"E",)"
       R"("aktivasyonFileZipBase64":"not = base64","isSuccess":true}]})",
       R"({"firmaHizmetAktivasyonRequestDtoList":[{"aktivasyonFileZipBase64":"not = base64",)"
       R"("isSuccess":true,"envelopeId":"E"}],"key":"k"})"},
      {"an answer of the response head alone", kRewrite<TFirmaHizmetAktivasyonCommandResponse>,
       R"({"id":"1","data":{"x":1},"status":true})", R"({"status":true})"},
      {"bytes to sign", signing, R"({"userAccountXmlToBeSigned":"PHg+","key":"k"})",
       R"({"key":"k","userAccountXmlToBeSigned":"PHg+"})"},
      {"no bytes to sign", signing, R"({"userAccountXmlToBeSigned":""})",
       R"({"userAccountXmlToBeSigned":""})"},
      {"signed bytes", kRewrite<TFirmaKullaniciAcmaImzalaQueryResponse>, R"({"data":"AAEC/w=="})",
       R"({"data":"AAEC/w=="})"},
  };
  ExpectRewrites(cases);
}

// Answers here are written in the record's order, and a token or menu of the wrong JSON kind is
// dropped whole.
TEST_F(AccountRecords, PortalLoginUsersAndDashboards) {
  // jwtToken must be an object, so a text or null leaves it unset. Its expiration gains
  // milliseconds when written.
  const auto login = kRewrite<TLoginCommandResponse>;
  // A menu entry nests child lists and a parent entry. A text child becomes null, a text parent is
  // dropped, and sira given as the text "3" reads 0.
  const auto menu = kRewrite<TLoginMenuItemDto>;
  // The forgot-password answer's id is itself such an answer, so a text id is dropped while an
  // object id nests. TChangePasswordByTokenCommandResponse keeps a text id, and
  // TChangePasswordCommandResponse writes neither id nor data.
  const auto forgot = kRewrite<TForgotPasswordCommandResponse>;
  // Ids in yetkiIdList follow the text rule, and a text in place of the list is dropped. A date
  // alone in dogumTarihi is local midnight, three hours before midnight UTC. Members are written
  // as kullaniciAdi, mail, cepTelefonu, adres, reversed in TUpdateKullaniciResponseDto, where
  // userId comes first.
  const auto user = kRewrite<TKullaniciItemDto>;
  // The avatar is text: 12 becomes "12", and an object becomes "" rather than being dropped.
  const auto avatar = kRewrite<TGetKullaniciAvatarQueryResponse>;
  // Only firmaUnvanVknTkcn is read for TKullaniciFirmaItemDto, so firmaUnvanVknTckn is dropped.
  const auto pairing = kRewrite<TKullaniciFirmaItemDto>;
  // The counts are number members: 12 stays 12, the text "12" and null both read 0, and 1250.75
  // keeps its fraction.
  const auto invoices = kRewrite<TFaturaIstatistikDto>;
  // The answer by period keeps an object data as sent and drops an array or null.
  // TGetAllRolQueryResponse has no status, message or exceptionMessage, so only its data is
  // written.
  const auto byPeriod = kRewrite<TGetByTimePeriodDashboardInfoQueryResponse>;
  const ReadCase cases[] = {
      {"a login answer, written in member order", login,
       R"({"menuItemDto":[],"portalAyarItemDto":{"genelAyarItemDto":{"isGrafikGosterim":true}},)"
       R"("refreshToken":"r","jwtToken":{"expiration":"2024-03-05T10:00:00Z","accessToken":"a"},)"
       R"("message":"m","status":true})",
       R"({"status":true,"message":"m","jwtToken":{"accessToken":"a",)"
       R"("expiration":"2024-03-05T10:00:00.000Z"},"refreshToken":"r",)"
       R"("portalAyarItemDto":{"genelAyarItemDto":{"isGrafikGosterim":true}},"menuItemDto":[]})"},
      {"a token that is a text", login, R"({"jwtToken":"a"})", "{}"},
      {"a null token", login, R"({"jwtToken":null})", "{}"},
      {"a menu that is an object", login, R"({"menuItemDto":{}})", "{}"},
      {"the company switch answer has no id", kRewrite<TChangeKullaniciFirmaCommandResponse>,
       R"({"id":"1","refreshToken":"r"})", R"({"refreshToken":"r"})"},
      {"a menu tree, a text among the children", menu,
       R"({"childMenuList":[{"childMenuList":[{"ad":"c"}],"ad":"b"},"x"],"ad":"a"})",
       R"({"ad":"a","childMenuList":[{"ad":"b","childMenuList":[{"ad":"c"}]},null]})"},
      {"a parent entry", menu, R"({"cssClass":"k","ustMenu":{"ad":"p"},"ustId":"9"})",
       R"({"ustId":"9","ustMenu":{"ad":"p"},"cssClass":"k"})"},
      {"a parent entry that is a text", menu, R"({"ustMenu":"p"})", "{}"},
      {"a position as a text", menu, R"({"sira":"3"})", R"({"sira":0})"},
      {"a position", menu, R"({"sira":3})", R"({"sira":3})"},
      {"a VAT rate", kRewrite<TLoginPortalAyarItemDto>, R"({"faturaKdvOran":18})",
       R"({"faturaKdvOran":18})"},
      {"a VAT rate as a text", kRewrite<TLoginPortalAyarItemDto>, R"({"faturaKdvOran":"18"})",
       R"({"faturaKdvOran":0})"},
      {"a text under a Boolean", kRewrite<TLoginCommandRequest>, R"({"isWebService":"true"})",
       R"({"isWebService":false})"},
      {"the forgot-password answer's id is no text", forgot, R"({"id":"x","status":true})",
       R"({"status":true})"},
      {"the forgot-password answer's id is an answer", forgot,
       R"({"id":{"id":{"message":"m"},"status":true},"message":"outer"})",
       R"({"message":"outer","id":{"status":true,"id":{"message":"m"}}})"},
      {"the neighbouring answer's id is text", kRewrite<TChangePasswordByTokenCommandResponse>,
       R"({"id":"x"})", R"({"id":"x"})"},
      {"the response head alone", kRewrite<TChangePasswordCommandResponse>,
       R"({"data":1,"id":"x"})", "{}"},
      {"permission ids by the text rule", user, R"({"yetkiIdList":["a",5,null]})",
       R"({"yetkiIdList":["a","5",""]})"},
      {"no permission ids", user, R"({"yetkiIdList":[]})", R"({"yetkiIdList":[]})"},
      {"permission ids that are a text", user, R"({"yetkiIdList":"a"})", "{}"},
      {"a birth date alone is local midnight", user, R"({"dogumTarihi":"2024-03-05"})",
       R"({"dogumTarihi":"2024-03-04T21:00:00.000Z"})"},
      {"a user's own member order", user,
       R"({"kullaniciAdi":"u","mail":"m","cepTelefonu":"c","adres":"a"})",
       R"({"kullaniciAdi":"u","mail":"m","cepTelefonu":"c","adres":"a"})"},
      {"the update answer's member order", kRewrite<TUpdateKullaniciResponseDto>,
       R"({"kullaniciAdi":"u","mail":"m","cepTelefonu":"c","adres":"a","userId":"i"})",
       R"({"userId":"i","adres":"a","cepTelefonu":"c","mail":"m","kullaniciAdi":"u"})"},
      {"the roles answer has no response head", kRewrite<TGetAllRolQueryResponse>,
       R"({"status":true,"message":"m","exceptionMessage":"e","data":[{"ad":"A","id":"1"}]})",
       R"({"data":[{"id":"1","ad":"A"}]})"},
      {"a list answer whose data is an object", kRewrite<TGetListByFirmaIdQueryResponse>,
       R"({"data":{"id":"1"}})", "{}"},
      {"a list answer with a text item", kRewrite<TGetListByFirmaIdQueryResponse>,
       R"({"data":[{"id":"1"},"2"]})", R"({"data":[{"id":"1"},null]})"},
      {"an avatar as a number", avatar, R"({"data":12})", R"({"data":"12"})"},
      {"an avatar as an object", avatar, R"({"data":{"a":1}})", R"({"data":""})"},
      {"the pairing's title key has Tkcn", pairing,
       R"({"firmaUnvanVknTckn":"x","vknTckn":"1","firmaUnvanVknTkcn":"A 1"})",
       R"({"firmaUnvanVknTkcn":"A 1","vknTckn":"1"})"},
      {"counts are real numbers", invoices, R"({"gelenFaturaSayisi":12})",
       R"({"gelenFaturaSayisi":12})"},
      {"a count as a text", invoices, R"({"gelenFaturaSayisi":"12"})",
       R"({"gelenFaturaSayisi":0})"},
      {"a null count", invoices, R"({"gelenFaturaSayisi":null,"gidenFaturaTutar":1250.75})",
       R"({"gelenFaturaSayisi":0,"gidenFaturaTutar":1250.75})"},
      {"a dashboard with the invoice statistics alone", kRewrite<TGetAllDashboardInfoQueryResponse>,
       R"({"data":{"faturaIstatistikDto":{"gidenFaturaSayisi":3}}})",
       R"({"data":{"faturaIstatistikDto":{"gidenFaturaSayisi":3}}})"},
      {"the answer by period keeps the figures the service sent", byPeriod,
       R"({"data":{"fatura":[1,2],"toplam":3}})", R"({"data":{"fatura":[1,2],"toplam":3}})"},
      {"an answer by period whose data is an array", byPeriod, R"({"data":[1]})", "{}"},
      {"an answer by period whose data is null", byPeriod, R"({"data":null})", "{}"},
      {"the chart answer keeps the figures the service sent",
       kRewrite<TGetGrafikDashboardInfoQueryResponse>, R"({"status":true,"data":{"g":[]}})",
       R"({"status":true,"data":{"g":[]}})"},
  };
  ExpectRewrites(cases);
}

// Records without members: the object they were read from comes back unchanged, one that the
// program made is written as {}, and anything but an object reads as nil.
TEST_F(AccountRecords, RecordsWithoutMembers) {
  // Any object read for these requests comes back as read, nested members and nulls included. The
  // expected text "nil" marks a read that gives no record.
  const auto companyQuery = kRewrite<TGetByIdFirmaQueryRequest>;
  const auto pairingQuery = kRewrite<TGetAllFirmaByKullaniciQueryRequest>;
  const ReadCase cases[] = {
      {"an object with members", companyQuery, R"({"id":"x","n":[1,{"y":null}]})",
       R"({"id":"x","n":[1,{"y":null}]})"},
      {"an empty object", companyQuery, "{}", "{}"},
      {"an array", companyQuery, "[]", "nil"},
      {"a text", companyQuery, R"("x")", "nil"},
      {"a number", companyQuery, "1", "nil"},
      {"null", companyQuery, "null", "nil"},
      {"another request", pairingQuery, R"({"x":1})", R"({"x":1})"},
      {"another request from an array", pairingQuery, "[]", "nil"},
  };
  ExpectRewrites(cases);
  // A record made by the program holds no read object, so a default-constructed one writes {}.
  const TGetKalanFirmaKontorQueryRequest credits;
  EXPECT_EQ(converter_.TGetKalanFirmaKontorQueryRequestToJson(&credits), "{}");
  const TCreateFirmaSozlesmeCommandRequest contract;
  EXPECT_EQ(converter_.TCreateFirmaSozlesmeCommandRequestToJson(&contract), "{}");
  const TGetAllDashboardInfoQueryRequest dashboard;
  EXPECT_EQ(converter_.TGetAllDashboardInfoQueryRequestToJson(&dashboard), "{}");
}

// A case that builds a record with setters instead of reading one. write gets the fixture's
// converter and returns the written text.
struct WriteCase {
  const char* what;
  std::function<std::string(const TJsonConverter&)> write;
  std::string expected;
};

TEST_F(AccountRecords, RecordsMadeByTheProgram) {
  const WriteCase cases[] = {
      {"load options without an option set",
       [](const TJsonConverter& c) {
         TLoadOptions options;
         return c.TLoadOptionsToJson(&options);
       },
       "{}"},
      {"load options asking for rows 0 to 20",
       [](const TJsonConverter& c) {
         TLoadOptions options;
         // take is set before skip, but skip is written first: output order comes from the record,
         // not from the order of setter calls.
         auto set = std::make_unique<TDataSourceLoadOptions>();
         set->SetTake(20);
         set->SetSkip(0);
         options.SetFilter(std::move(set));
         return c.TLoadOptionsToJson(&options);
       },
       R"({"filter":{"skip":0,"take":20}})"},
      {"load options with one filter element",
       [](const TJsonConverter& c) {
         TLoadOptions options;
         auto set = std::make_unique<TDataSourceLoadOptions>();
         auto filter = std::make_unique<TDataSourceLoadOptionsFilterItemList>();
         // One default filter element is written as {} inside the list.
         filter->Add(std::make_unique<TDataSourceLoadOptionsFilterItem>());
         set->SetFilter(std::move(filter));
         options.SetFilter(std::move(set));
         return c.TLoadOptionsToJson(&options);
       },
       R"({"filter":{"filter":[{}]}})"},
      {"a company with its title alone",
       [](const TJsonConverter& c) {
         TFirma company;
         company.SetUnvan("F");
         return c.TFirmaToJson(&company);
       },
       R"({"unvan":"F"})"},
      {"a company item's id and switches",
       [](const TJsonConverter& c) {
         // Setters run in the reverse of the written order id, hasPremiumQueue, isActive. false is
         // written because setting it marks the member as having a value.
         TFirmaItemDto company;
         company.SetIsActive(true);
         company.SetHasPremiumQueue(false);
         company.SetId("1");
         return c.TFirmaItemDtoToJson(&company);
       },
       R"({"id":"1","hasPremiumQueue":false,"isActive":true})"},
      {"a delete request without its id",
       [](const TJsonConverter& c) {
         // An unset id is not written, so the request is {}.
         TDeleteFirmaCommandRequest request;
         return c.TDeleteFirmaCommandRequestToJson(&request);
       },
       "{}"},
      {"empty bytes to sign",
       [](const TJsonConverter& c) {
         TFirmaKullaniciAcmaImzalaQueryRequest request;
         // Setting empty bytes marks the member as set, so "" is written, unlike an unset member.
         request.SetUserAccountXmlToBeSigned({});
         return c.TFirmaKullaniciAcmaImzalaQueryRequestToJson(&request);
       },
       R"({"userAccountXmlToBeSigned":""})"},
      {"a forgot-password answer inside another",
       [](const TJsonConverter& c) {
         // The inner answer is moved into id, so outer owns it. Its status false is written under
         // id, after the outer message.
         TForgotPasswordCommandResponse outer;
         auto inner = std::make_unique<TForgotPasswordCommandResponse>();
         inner->SetStatus(false);
         outer.SetId(std::move(inner));
         outer.SetMessage("m");
         return c.TForgotPasswordCommandResponseToJson(&outer);
       },
       R"({"message":"m","id":{"status":false}})"},
      {"the period query's enumeration entry, its date in UTC",
       [](const TJsonConverter& c) {
         TGetByTimePeriodDashboardInfoQueryRequest request;
         auto entry = std::make_unique<TDashboardInfoItemEnumeration>();
         // The date-time is built as local 10:00:00.250 and written three hours earlier,
         // 07:00:00.250Z, with the milliseconds kept.
         entry->SetCreatedDate(text::EncodeDateTime({2024, 3, 5, 10, 0, 0, 250}));
         entry->SetProperty4("p4");
         request.SetProperty(std::move(entry));
         request.SetTimePeriodId("t");
         return c.TGetByTimePeriodDashboardInfoQueryRequestToJson(&request);
       },
       R"({"timePeriodId":"t","property":{"property4":"p4",)"
       R"("createdDate":"2024-03-05T07:00:00.250Z"}})"},
      {"response statistics without a flag",
       [](const TJsonConverter& c) {
         TYanitIstatistikDto statistics;
         return c.TYanitIstatistikDtoToJson(&statistics);
       },
       "{}"},
      {"response statistics: inbound first for invoices, outbound first for despatches",
       [](const TJsonConverter& c) {
         // Setters run in reverse, so the output order shows how the record orders its members.
         // 1.5 keeps its fraction and 2 is written without one.
         TYanitIstatistikDto s;
         s.SetKismiKabulEdilenGelenIrsaliyeSayisi(10);
         s.SetKismiKabulEdilenGidenIrsaliyeSayisi(9);
         s.SetReddedilenGelenIrsaliyeSayisi(8);
         s.SetReddedilenGidenIrsaliyeSayisi(7);
         s.SetKabulEdilenGelenIrsaliyeSayisi(6);
         s.SetKabulEdilenGidenIrsaliyeSayisi(5);
         s.SetReddedilenGidenFaturaSayisi(4);
         s.SetReddedilenGelenFaturaSayisi(3);
         s.SetKabulEdilenGidenFaturaSayisi(2);
         s.SetKabulEdilenGelenFaturaSayisi(1.5);
         return c.TYanitIstatistikDtoToJson(&s);
       },
       R"({"kabulEdilenGelenFaturaSayisi":1.5,"kabulEdilenGidenFaturaSayisi":2,)"
       R"("reddedilenGelenFaturaSayisi":3,"reddedilenGidenFaturaSayisi":4,)"
       R"("kabulEdilenGidenIrsaliyeSayisi":5,"kabulEdilenGelenIrsaliyeSayisi":6,)"
       R"("reddedilenGidenIrsaliyeSayisi":7,"reddedilenGelenIrsaliyeSayisi":8,)"
       R"("kismiKabulEdilenGidenIrsaliyeSayisi":9,"kismiKabulEdilenGelenIrsaliyeSayisi":10})"},
  };
  // Each case is traced by its label, so a failing builder is named.
  for (const WriteCase& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(test.write(converter_), test.expected);
  }
}

// Checks the values and has-value flags behind the written texts in the cases above.
TEST_F(AccountRecords, ReadingSetsFlagsAndValues) {
  // A null kontorAdet sets the flag with an empty text, which is why it is written as "".
  const auto package = converter_.TKontorPaketListItemDtoFromJson(R"({"kontorAdet":null})");
  ASSERT_NE(package, nullptr);
  EXPECT_TRUE(package->KontorAdetHasValue());
  EXPECT_EQ(package->KontorAdet(), "");

  // An empty dogumTarihi reads as set with the value 0, rather than failing as "not a date" does
  // in the error cases.
  const auto user = converter_.TKullaniciItemDtoFromJson(R"({"dogumTarihi":""})");
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->DogumTarihiHasValue());
  EXPECT_EQ(user->DogumTarihi(), 0);

  const auto signing = converter_.TFirmaKullaniciAcmaImzalaQueryRequestFromJson(
      R"({"userAccountXmlToBeSigned":""})");
  ASSERT_NE(signing, nullptr);
  EXPECT_TRUE(signing->UserAccountXmlToBeSignedHasValue());
  EXPECT_TRUE(signing->UserAccountXmlToBeSigned().empty());

  // The count is held as a double, and a member absent from the input keeps its flag clear.
  const auto statistics = converter_.TFaturaIstatistikDtoFromJson(R"({"gelenFaturaSayisi":12})");
  ASSERT_NE(statistics, nullptr);
  EXPECT_EQ(statistics->GelenFaturaSayisi(), 12.0);
  EXPECT_FALSE(statistics->GidenFaturaSayisiHasValue());

  // Data and Summary are lists of pointers: an object row is a non-null entry and a summary value
  // that is no object is a null entry. groupCount, absent here, stays unset.
  const auto page = converter_.TLoadResultFromJson(
      R"({"data":[{"a":1},{"b":2}],"totalCount":57,"summary":[1,"s"]})");
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Data(), nullptr);
  ASSERT_EQ(page->Data()->size(), 2u);
  EXPECT_NE((*page->Data())[1], nullptr);
  EXPECT_EQ(page->TotalCount(), 57);
  EXPECT_FALSE(page->GroupCountHasValue());
  ASSERT_NE(page->Summary(), nullptr);
  ASSERT_EQ(page->Summary()->size(), 2u);
  EXPECT_EQ((*page->Summary())[0], nullptr);

  // The same company met twice becomes two records, each freed once with its holder.
  const auto envelope = converter_.TGidenZarfFromJson(
      R"({"firma":{"id":"c"},"file":{"firma":{"id":"c"}},"firmaId":"c"})");
  ASSERT_NE(envelope, nullptr);
  ASSERT_NE(envelope->Firma(), nullptr);
  ASSERT_NE(envelope->File(), nullptr);
  ASSERT_NE(envelope->File()->Firma(), nullptr);
  EXPECT_NE(envelope->Firma(), envelope->File()->Firma());
  EXPECT_EQ(envelope->File()->Firma()->Id(), "c");

  // A child's parent entry is a record of its own, not the entry whose list holds the child.
  const auto entry = converter_.TLoginMenuItemDtoFromJson(
      R"({"ad":"p","childMenuList":[{"ad":"c","ustMenu":{"ad":"p"}}]})");
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->ChildMenuList(), nullptr);
  const TLoginMenuItemDto* child = (*entry->ChildMenuList())[0];
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->UstMenu(), nullptr);
  EXPECT_NE(child->UstMenu(), entry.get());
  EXPECT_EQ(child->UstMenu()->Ad(), "p");
  // The nested parent carries only its ad, and its child list stays unset.
  EXPECT_EQ(child->UstMenu()->ChildMenuList(), nullptr);
}

// Whatever was read before the error is freed with the half-read record (checked under ASan).
TEST_F(AccountRecords, ConversionErrorsFreeWhatWasRead) {
  // Each error arises after earlier members and nested records were read: a second service entry
  // fails after the first one with its firma, a date fails deep in a user answer, and a menu
  // position fails two levels down. sozlesmeNo rejects 7.0, sira rejects 2147483648 (one past the
  // largest 32-bit signed value), and the day-first 31.12.2024 is no valid date-time.
  const ErrorCase cases[] = {
      {"a bad activation date in a company's service list", kRewrite<TFirma>,
       R"({"unvan":"F","firmaHizmetList":[{"firma":{"unvan":"G"}},)"
       R"({"mailAdres":"m","aktivasyonTarihi":"not a date"}]})",
       "Value not a date is not a valid datetime"},
      {"a day-first login date in a user answer", kRewrite<TGetByIdKullaniciQueryResponse>,
       R"({"status":true,"data":{"id":"u","yetkiIdList":["a"],"sonGirisTarihi":"31.12.2024"}})",
       "Value 31.12.2024 is not a valid datetime"},
      {"a bad token expiry in a login answer", kRewrite<TLoginCommandResponse>,
       R"({"menuItemDto":[{"ad":"m"}],"jwtToken":{"accessToken":"a","expiration":"soon"}})",
       "Value soon is not a valid datetime"},
      {"a contract number with a zero fraction", kRewrite<TFirmaSozlesmeItemDto>,
       R"({"path":"p","sozlesmeNo":7.0})", "'7.0' is not a valid integer value"},
      {"a menu position out of range deep in the tree", kRewrite<TLoginMenuItemDto>,
       R"({"childMenuList":[{"childMenuList":[{"sira":2147483648}]}]})",
       "'2147483648' is not a valid integer value"},
  };
  ExpectErrors(cases);
}

// SetFirma given a pointer equal to the one it holds must keep that object. The second unique_ptr
// wraps the same address, and SetUnvan afterwards touches it, which would reach freed memory had
// the setter freed it. A different object then replaces and frees the old one, and the new one
// starts with no Unvan.
TEST(AccountOwnership, SetterKeepsTheObjectItHoldsAndFreesAnother) {
  TBelgeFile file;
  auto first = std::make_unique<TFirma>();
  TFirma* held = first.get();
  file.SetFirma(std::move(first));
  file.SetFirma(std::unique_ptr<TFirma>(held));
  ASSERT_EQ(file.Firma(), held);
  held->SetUnvan("still alive");
  file.SetFirma(std::make_unique<TFirma>());
  EXPECT_NE(file.Firma(), nullptr);
  EXPECT_FALSE(file.Firma()->UnvanHasValue());
}

// Entries whose child lists nest as deep as JSON allows: every level is an object and an array.
std::string MenuTree(int entries) {
  // For entries 3 the text is {"childMenuList":[{"childMenuList":[{"ad":"leaf"}]}]}, and entries 1
  // gives {"ad":"leaf"} alone. Each level above the leaf adds an object and an array, so the
  // nesting depth is 2 × entries − 1.
  std::string text;
  for (int i = 1; i < entries; ++i)
    text += R"({"childMenuList":[)";
  text += R"({"ad":"leaf"})";
  for (int i = 1; i < entries; ++i)
    text += "]}";
  return text;
}

// Runs on a stack of 1 << 20 bytes, so the recursive read and write of the deepest allowed tree
// must fit in it. kMaxDepth / 2 entries nest within the limit, and one more entry adds two levels;
// the test expects that read to give nullptr.
TEST(AccountOwnership, MenuTreeAsDeepAsJsonAllows) {
  test::RunOnStack(1 << 20, [] {
    TJsonConverter converter;
    const int entries = json::kMaxDepth / 2;
    const std::string text = MenuTree(entries);
    std::unique_ptr<TLoginMenuItemDto> tree = converter.TLoginMenuItemDtoFromJson(text);
    ASSERT_NE(tree, nullptr);
    int depth = 1;
    // Walks down the first child of each level, counting the root as 1, until an entry has no
    // child list.
    for (const TLoginMenuItemDto* entry = tree.get(); entry->ChildMenuList(); ++depth)
      entry = (*entry->ChildMenuList())[0];
    EXPECT_EQ(depth, entries);
    // Each level holds a single member, so the written text matches the input exactly whatever the
    // member order.
    EXPECT_EQ(converter.TLoginMenuItemDtoToJson(tree.get()), text);
    EXPECT_EQ(converter.TLoginMenuItemDtoFromJson(MenuTree(entries + 1)), nullptr);
  });
}

} // namespace
} // namespace vx
