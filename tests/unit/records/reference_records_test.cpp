// The reference records (document types, address books, customer accounts, goods and services,
// labels, counters, XSLT templates, currencies, taxes, settings, taxpayer lists, performance
// tests, error bodies) where single classes depart from what their member lines alone suggest:
// keys that look alike, members of one name but another kind, answers without the response
// head, a member whose key is a C++ operator word, and the delete answer that nests itself.
#include "records/records.h"
#include "runtime/errors.h"
#include "support/locale.h"
#include "support/record_forms.h"
#include "support/run_on_stack.h"
#include "support/time_zone.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vx {
namespace {

// The fixture supplies converter_, ExpectRewrites and ExpectErrors, which every test below uses.
class ReferenceRecords : public test::RecordForms {
protected:
  // Pinned once for the whole suite, so a date read as local midnight, such as "2024-05-01", is
  // written as "2024-05-01T00:00:00.000Z" on any host.
  static void SetUpTestSuite() { PinTimeZone("UTC"); }
};

using test::kRewrite;
using ReadCase = test::RecordForms::ReadCase;
using ErrorCase = test::RecordForms::ErrorCase;

// Each case gives a label, the record's read-then-write function, the input text and the expected
// output. For each pair of look-alike keys, only the record's own key is read and the other is
// dropped. The same pair can go either way: TAdresItemDto keeps postaKod while TAdresDefterItemDto
// keeps postaKodu.
TEST_F(ReferenceRecords, KeysThatLookAlikeStayDistinct) {
  // The last case shows that keys are matched with case: "Message" does not fill the message
  // member, so the output is "{}".
  ExpectRewrites({
      {"e-mail and web site of an address-book update", kRewrite<TUpdateAdresDefterCommandRequest>,
       R"({"eposta":"x","ePosta":"y","websitesi":"z","webSitesi":"w"})",
       R"({"ePosta":"y","webSitesi":"w"})"},
      {"postcode of a postal address", kRewrite<TAdresItemDto>,
       R"({"postaKodu":"1","postaKod":"2"})", R"({"postaKod":"2"})"},
      {"postcode of an address-book entry", kRewrite<TAdresDefterItemDto>,
       R"({"postaKodu":"1","postaKod":"2"})", R"({"postaKodu":"1"})"},
      {"despatch mailbox of the address-book query", kRewrite<TGetAllAdresDefterQueryRequest>,
       R"({"eIrsaliyePostaKutusu":"a","irsaliyePostaKutusu":"b"})",
       R"({"irsaliyePostaKutusu":"b"})"},
      {"taxpayer flag of a customer account, double k", kRewrite<TCariItemDto>,
       R"({"isMukellef":true,"isMukkellef":false})", R"({"isMukkellef":false})"},
      {"taxpayer flag of a search hit, single k", kRewrite<TGibKullaniciListItemBySearchTextDto>,
       R"({"isMukkellef":false,"isMukellef":true})", R"({"isMukellef":true})"},
      {"envelope id of a performance-test envelope",
       kRewrite<TCreatePerformansTestZarfCommandRequest>, R"({"envelopeId":"e","envelopId":"f"})",
       R"({"envelopId":"f"})"},
      {"scenario filter of the template listing", kRewrite<TGetAllFirmaXsltQueryRequest>,
       R"({"xsltSenaryoTipId":"a","xsltSenaryoTurId":"b"})", R"({"xsltSenaryoTurId":"b"})"},
      {"scenario of the template preview", kRewrite<TPreviewFirmaXsltQueryRequest>,
       R"({"xsltSenaryoTurId":"a","xsltSenaryoTipId":"b"})", R"({"xsltSenaryoTipId":"b"})"},
      {"scenario of the goods upload", kRewrite<TUploadMalHizmetCommandRequest>,
       R"({"senaryoTipId":"a","senaryoTipiId":"b"})", R"({"senaryoTipiId":"b"})"},
      {"currency of a catalogue entry", kRewrite<TMalHizmetItemDto>,
       R"({"paraBirimId":"a","paraBirimiId":"b","kdvMuafiyetKodId":"k","vergiMuafiyetKodId":"v"})",
       R"({"paraBirimiId":"b","vergiMuafiyetKodId":"v"})"},
      {"exemption code of an uploaded line", kRewrite<TMalHizmetUploadItemDto>,
       R"({"vergiMuafiyetKodId":"v","kdvMuafiyetKodId":"k"})", R"({"kdvMuafiyetKodId":"k"})"},
      {"grid options of the goods paging query",
       kRewrite<TGetMalHizmetWithPagingBySearchTextQueryRequest>,
       R"({"loadOptions":{},"searchText":"s"})", R"({"searchText":"s"})"},
      {"grid options of the taxpayer-list paging query",
       kRewrite<TGetGibKullaniciListeWithPagingQueryRequest>, R"({"options":{},"loadOptions":{}})",
       R"({"loadOptions":{}})"},
      {"document type of a document's labels", kRewrite<TGetAllBelgeEtiketQueryRequest>,
       R"({"belgeType":1,"type":2})", R"({"type":2})"},
      {"document type of new document labels", kRewrite<TCreateBelgeEtiketCommandRequest>,
       R"({"type":1,"belgeType":2})", R"({"belgeType":2})"},
      {"mailbox lists spell PostaKutu", kRewrite<TGibKullaniciPostaKutusuListItemDto>,
       R"({"eFaturaPostaKutusuList":["a"],"efaturaPostaKutuList":["b"],"eFaturaPostaKutuList":["c"]})",
       R"({"eFaturaPostaKutuList":["c"]})"},
      {"keys match in case", kRewrite<TUnauthorize>, R"({"Message":"m"})", "{}"},
  });
}

// "not" is an operator word of C++ (the alternative token for "!"): as a key it is plain data.
TEST_F(ReferenceRecords, TheKeyNotIsData) {
  // The setter is named SetNot, yet the member is written under the lower-case key "not".
  TMalHizmetUploadItemDto line;
  line.SetNot("n");
  EXPECT_EQ(converter_.TMalHizmetUploadItemDtoToJson(&line), R"({"not":"n"})");

  // "Not" with a capital N is not the key, so only "y" is read. The unrelated
  // sonraGonderilecekMiktar in the same object must still be read alongside it.
  const std::unique_ptr<TMalHizmetUploadItemDto> read = converter_.TMalHizmetUploadItemDtoFromJson(
      R"({"Not":"x","not":"y","sonraGonderilecekMiktar":1})");
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->NotHasValue());
  EXPECT_EQ(read->Not(), "y");

  // The member table lists the members in their written order. Finding "not" and checking both of
  // its neighbours pins its place between gonderilecekMiktar and sonraGonderilecekMiktar.
  const records::TypeInfo& type = TMalHizmetUploadItemDto::kTypeInfo;
  const auto* end = type.members + type.memberCount;
  const auto* member =
      std::find_if(type.members, end, [](const records::MemberInfo& m) { return m.key == "not"; });
  ASSERT_NE(member, end);
  EXPECT_EQ(member[-1].key, "gonderilecekMiktar");
  EXPECT_EQ(member[1].key, "sonraGonderilecekMiktar");
}

// Records with the same members do not share one order: output follows each record's own member
// order, whatever order the input had. For example, TTevkifatItemDto writes id first, while
// TCreateTevkifatCommandRequest writes oran first. TGetByIdDovizKuruQueryResponse holds deger both
// beside and inside data, and writes it last.
TEST_F(ReferenceRecords, LikeRecordsKeepTheirOwnMemberOrder) {
  ExpectRewrites({
      {"withholding entry", kRewrite<TTevkifatItemDto>,
       R"({"tevkifatTipId":"t","oran":20,"ad":"a","kod":"k","id":"i"})",
       R"({"id":"i","kod":"k","ad":"a","oran":20,"tevkifatTipId":"t"})"},
      {"withholding create request: rate before name and code",
       kRewrite<TCreateTevkifatCommandRequest>,
       R"({"tevkifatTipId":"t","kod":"k","ad":"a","oran":20})",
       R"({"oran":20,"ad":"a","kod":"k","tevkifatTipId":"t"})"},
      {"withholding update request", kRewrite<TUpdateTevkifatCommandRequest>,
       R"({"tevkifatTipId":"t","kod":"k","ad":"a","oran":20,"id":"i"})",
       R"({"id":"i","oran":20,"ad":"a","kod":"k","tevkifatTipId":"t"})"},
      {"currency list item: short name first, id last", kRewrite<TParaBirimiItemDto>,
       R"({"id":"i","sembol":"s","ad":"a","kisaAd":"k"})",
       R"({"kisaAd":"k","ad":"a","sembol":"s","id":"i"})"},
      {"stored currency: entity head first", kRewrite<TParaBirimi>,
       R"({"sembol":"s","kisaAd":"k","ad":"a","isActive":true,"id":"i"})",
       R"({"id":"i","isActive":true,"ad":"a","kisaAd":"k","sembol":"s"})"},
      {"user announcement: id third", kRewrite<TKullaniciDuyuruItemDto>,
       R"({"id":"i","icerik":"c","baslik":"b"})", R"({"baslik":"b","icerik":"c","id":"i"})"},
      {"catalogue entry: currency before the VAT rate", kRewrite<TMalHizmetItemDto>,
       R"({"belgeTurIdList":[],"kdvOran":18,"paraBirimiId":"p","ureticiKod":"u","birimId":"b"})",
       R"({"birimId":"b","paraBirimiId":"p","kdvOran":18,"ureticiKod":"u","belgeTurIdList":[]})"},
      {"catalogue create request: VAT rate after the unit, company last but one",
       kRewrite<TCreateMalHizmetCommandRequest>,
       R"({"belgeTurIdList":[],"firmaId":"f","kdvOran":18,"paraBirimiId":"p","ureticiKod":"u","birimId":"b"})",
       R"({"birimId":"b","kdvOran":18,"ureticiKod":"u","paraBirimiId":"p","firmaId":"f","belgeTurIdList":[]})"},
      {"portal settings create request", kRewrite<TCreatePortalAyarCommandRequest>,
       R"({"faturaKdvOran":18,"fatura8GunKontrol":true,"isGrafikGosterim":false})",
       R"({"isGrafikGosterim":false,"fatura8GunKontrol":true,"faturaKdvOran":18})"},
      {"portal settings entry", kRewrite<TPortalAyarItemDto>,
       R"({"fatura8GunKontrol":true,"genelAyarItemDto":{"isGrafikGosterim":false},"faturaKdvOran":18})",
       R"({"faturaKdvOran":18,"genelAyarItemDto":{"isGrafikGosterim":false},"fatura8GunKontrol":true})"},
      {"list download filter: alias type first", kRewrite<TGetGibKullaniciListDownloadRequest>,
       R"({"accountType":"c","title":"t","identifier":"i","aliasType":"a"})",
       R"({"aliasType":"a","identifier":"i","title":"t","accountType":"c"})"},
      {"exchange-rate answer: the rate again after the data",
       kRewrite<TGetByIdDovizKuruQueryResponse>,
       R"({"deger":"36.1","data":{"deger":"36.1"},"status":true})",
       R"({"status":true,"data":{"deger":"36.1"},"deger":"36.1"})"},
      {"uploaded line: address between the export and the market members",
       kRewrite<TMalHizmetUploadItemDto>,
       R"({"ozelKodList":[],"iskontoList":[],"halKunyeNo":"h","adres":{"il":"x"},"ihracatGumrukTakipNo":"g"})",
       R"({"ihracatGumrukTakipNo":"g","adres":{"il":"x"},"halKunyeNo":"h","iskontoList":[],"ozelKodList":[]})"},
      {"address-book create request", kRewrite<TCreateAdresDefterCommandRequest>,
       R"({"binaNo":"n","vknTckn":"v","eIrsaliyePostaKutusu":"e","vergiDairesiAdi":"d","binaKapiNo":"k","cariId":"c","firmaId":"f"})",
       R"({"firmaId":"f","cariId":"c","binaKapiNo":"k","vergiDairesiAdi":"d","vknTckn":"v","eIrsaliyePostaKutusu":"e","binaNo":"n"})"},
  });
}

// Members that share a name can differ in kind from record to record. The rules shown: a number
// read into a text member is written as its text, as 36.25 becomes "36.25", and null becomes "". A
// fraction or a text read into an Integer member gives 0, and "true" as text gives false for a
// Boolean. A whole Double is written without a fraction, as 18.
TEST_F(ReferenceRecords, MembersOfOneNameButAnotherKind) {
  ExpectRewrites({
      // The rate value is text in the exchange-rate records, never a number.
      {"rate value as text", kRewrite<TDovizKuruItemDto>, R"({"deger":36.25})",
       R"({"deger":"36.25"})"},
      {"rate value null", kRewrite<TGetByIdDovizKuruQueryResponse>, R"({"deger":null})",
       R"({"deger":""})"},
      // Quantity and VAT rate are Integers in an uploaded line, Doubles in the catalogue.
      {"uploaded line: Integer rules", kRewrite<TMalHizmetUploadItemDto>,
       R"({"miktar":2.5,"kdvOran":18,"kdvTutar":"3"})",
       R"({"miktar":0,"kdvOran":18,"kdvTutar":0})"},
      {"catalogue update: Double VAT rate", kRewrite<TUpdateMalHizmetCommandRequest>,
       R"({"kdvOran":0.5})", R"({"kdvOran":0.5})"},
      {"catalogue update: whole Double VAT rate", kRewrite<TUpdateMalHizmetCommandRequest>,
       R"({"kdvOran":18})", R"({"kdvOran":18})"},
      {"withholding rate is an Integer", kRewrite<TTevkifatItemDto>, R"({"oran":"20"})",
       R"({"oran":0})"},
      {"mail port is an Integer", kRewrite<TUpdateMailHesapCommandRequest>,
       R"({"port":"587","sslAktifMi":"true"})", R"({"port":0,"sslAktifMi":false})"},
      {"settings VAT rate is a Double", kRewrite<TPortalAyarItemDto>, R"({"faturaKdvOran":"18"})",
       R"({"faturaKdvOran":0})"},
      // Answers whose Data is a text, beside answers whose Data is a record.
      {"next document number as text", kRewrite<TGetNextBelgeNoSayacQueryResponse>,
       R"({"data":42})", R"({"data":"42"})"},
      {"default XSLT: an object under the text data",
       kRewrite<TGetDefaultXsltByBelgeTurIdQueryResponse>, R"({"data":{}})", R"({"data":""})"},
      {"template by id: an object under the record data", kRewrite<TGetByIdFirmaXsltQueryResponse>,
       R"({"data":{}})", R"({"data":{}})"},
      {"counter by id: text under the record data", kRewrite<TGetByIdSayacQueryResponse>,
       R"({"data":"x"})", "{}"},
      // Base64 in a text member travels unchanged; a byte array is encoded by the form.
      {"uploaded content stays text", kRewrite<TUploadMalHizmetCommandRequest>,
       R"({"base64":"not base64!","senaryoTipiId":7})",
       R"({"base64":"not base64!","senaryoTipiId":"7"})"},
      {"downloaded file is a byte array", kRewrite<TGibKullaniciListeDownloadFileItemDto>,
       R"({"downloadedFile":"AAEC/w==","htmlString":"<p>"})",
       R"({"htmlString":"<p>","downloadedFile":"AAEC/w=="})"},
      {"null byte array", kRewrite<TGibKullaniciListeDownloadFileItemDto>,
       R"({"downloadedFile":null})", R"({"downloadedFile":""})"},
      {"stylesheet text with quotes, backslashes and line breaks",
       kRewrite<TUpdateFirmaXsltCommandRequest>, R"({"xsltXml":"<a b=\"c\\d\">\r\n</a>"})",
       R"({"xsltXml":"<a b=\"c\\d\">\r\n</a>"})"},
      {"exchange date, local midnight", kRewrite<TGetByIdDovizKuruQueryRequest>,
       R"({"tarih":"2024-05-01"})", R"({"tarih":"2024-05-01T00:00:00.000Z"})"},
      {"empty exchange date", kRewrite<TGetByIdDovizKuruQueryRequest>, R"({"tarih":""})",
       R"({"tarih":"1899-12-30T00:00:00.000Z"})"},
  });
}

// These answers have no status, message or exceptionMessage members, so those keys are dropped and
// only data is kept. The error bodies keep only message. TGetAllVergiMuafiyetKoduQueryResponse has
// the head and writes the whole answer back unchanged.
TEST_F(ReferenceRecords, AnswersWithoutResponseHeadIgnoreIt) {
  // The same answer text is fed to every case, so only the record type decides what survives.
  const std::string answer = R"({"status":true,"message":"m","exceptionMessage":"e","data":[]})";
  ExpectRewrites({
      {"units", kRewrite<TGetAllBirimQueryResponse>, answer, R"({"data":[]})"},
      {"currencies", kRewrite<TGetAllParaBirimiQueryResponse>, answer, R"({"data":[]})"},
      {"countries", kRewrite<TGetAllUlkeQueryResponse>, answer, R"({"data":[]})"},
      {"cities", kRewrite<TGetAllSehirQueryResponse>, answer, R"({"data":[]})"},
      {"shipment methods", kRewrite<TGetAllIhracatGonderimSekilQueryResponse>, answer,
       R"({"data":[]})"},
      {"package kinds", kRewrite<TGetAllIhracatKapCinsQueryResponse>, answer, R"({"data":[]})"},
      {"delivery methods", kRewrite<TGetAllIhracatTeslimSekilQueryResponse>, answer,
       R"({"data":[]})"},
      {"intermediaries", kRewrite<TGetAllYolcuBeraberAraciKurumQueryResponse>, answer,
       R"({"data":[]})"},
      {"taxes", kRewrite<TGetAllVergiQueryResponse>, answer, R"({"data":[]})"},
      {"producer-receipt taxes", kRewrite<TGetAllMustahsilVergiQueryResponse>, answer,
       R"({"data":[]})"},
      {"error body: message only", kRewrite<TBadRequest>, answer, R"({"message":"m"})"},
      {"unauthorised body", kRewrite<TUnauthorize>, answer, R"({"message":"m"})"},
      {"unsupported media type body", kRewrite<TUnSupportedMediaType>, answer,
       R"({"message":"m"})"},
      {"with the head: exemption codes", kRewrite<TGetAllVergiMuafiyetKoduQueryResponse>, answer,
       answer},
      // Answers with the head but without Data.
      {"list download from the administration",
       kRewrite<TDownloadGibKullaniciListesiFromGibCommandResponse>, R"({"id":"1","status":true})",
       R"({"status":true})"},
      {"customer update answers with an id", kRewrite<TUpdateCariCommandResponse>,
       R"({"id":"7","data":{}})", R"({"id":"7"})"},
      {"do not show again", kRewrite<TTekrarGostermeKullaniciDuyuruCommandResponse>,
       R"({"status":true,"data":{}})", R"({"status":true})"},
      {"default template changed", kRewrite<TVarsayilanDegistirFirmaXsltCommandResponse>,
       R"({"data":"x"})", "{}"},
  });
}

// A member that holds a list reads only from an array, and a member that holds one record reads
// only from an object; the wrong shape leaves the member unset. List items that are not objects
// become null, and string-list items go through the text rule, so 7 becomes "7" and null becomes
// "".
TEST_F(ReferenceRecords, NestedShapes) {
  ExpectRewrites({
      {"general settings hold a list of combo items, not one", kRewrite<TGenelAyarItemDto>,
       R"({"mailHesapAsComboItemDto":{"id":"1"}})", "{}"},
      {"general settings with two combo items", kRewrite<TGenelAyarItemDto>,
       R"({"mailHesapAsComboItemDto":[{"id":"1"},{"ad":"b"}]})",
       R"({"mailHesapAsComboItemDto":[{"id":"1"},{"ad":"b"}]})"},
      {"announcements: portal list only", kRewrite<TGetAllDuyuruQueryResponse>,
       R"({"data":{"portalDuyuru":[{"baslik":"b"}]}})",
       R"({"data":{"portalDuyuru":[{"baslik":"b"}]}})"},
      {"customer update holds one address, not a list", kRewrite<TUpdateCariCommandRequest>,
       R"({"adresDefter":[{}]})", "{}"},
      {"customer account holds a list of addresses", kRewrite<TCariItemDto>,
       R"({"adresDefterList":[{"ePosta":"e"},7],"adresDefter":{}})",
       R"({"adresDefterList":[{"ePosta":"e"},null]})"},
      {"countries with nil items", kRewrite<TGetAllUlkeQueryResponse>,
       R"({"data":[{"id":"1"},null,"x"]})", R"({"data":[{"id":"1"},null,null]})"},
      {"a list is read only from an array", kRewrite<TGetAllYolcuBeraberAraciKurumQueryResponse>,
       R"({"data":{}})", "{}"},
      {"search answer holds taxpayer-list hits", kRewrite<TGetBySearchTextCariQueryResponse>,
       R"({"status":true,"data":[null,{"isMukellef":true}]})",
       R"({"status":true,"data":[null,{"isMukellef":true}]})"},
      {"upload answer", kRewrite<TUploadMalHizmetCommandResponse>, R"({"data":[{},null]})",
       R"({"data":[{},null]})"},
      {"string list elements by the text rule", kRewrite<TGibKullaniciPostaKutusuListItemDto>,
       R"({"eFaturaPostaKutuList":["a",7,null]})", R"({"eFaturaPostaKutuList":["a","7",""]})"},
      {"a string list is read only from an array",
       kRewrite<TUpdateBelgeEtiketBelgeTypeCommandRequest>,
       R"({"belgeIdList":"a","nextBelgeType":2})", R"({"nextBelgeType":2})"},
      {"document type record inside a counter", kRewrite<TSayac>,
       R"({"firma":null,"belgeTur":{"ad":"e-Fatura","hizmetLisans":"x"}})",
       R"({"belgeTur":{"ad":"e-Fatura"}})"},
  });
}

// The exemption entries have no members; like every such record they keep the object that the
// service sent, so nothing of an answer is lost on its way through.
TEST_F(ReferenceRecords, RecordsWithoutMembers) {
  // An item that is a number or null becomes nil, while each object, even an empty one, is kept
  // whole. A top-level array is not an object, so it gives the nil outcome.
  ExpectRewrites({
      {"exemption codes keep what the service sent", kRewrite<TVergiMuafiyetKoduItemDtoList>,
       R"([{"kod":"301"},5,null,{}])", R"([{"kod":"301"},null,null,{}])"},
      {"exemption code types", kRewrite<TGetByIdVergiMuafiyetKodTipQueryResponse>,
       R"({"data":{"ad":"a"},"status":true})", R"({"status":true,"data":{"ad":"a"}})"},
      {"null data", kRewrite<TGetByIdVergiMuafiyetKodTipQueryResponse>, R"({"data":null})", "{}"},
      {"not an object", kRewrite<TGetByFirmaIdPortalAyarQueryRequest>, "[]", "nil"},
  });
  // An object gives a record even when it carries a key the record does not know.
  EXPECT_NE(converter_.TGetByFirmaIdPortalAyarQueryRequestFromJson(R"({"firmaId":"x"})"), nullptr);
  TGetAllCariQueryRequest request;
  // A fresh record with nothing set writes "{}", and an empty list writes "[]".
  EXPECT_EQ(converter_.TGetAllCariQueryRequestToJson(&request), "{}");
  TVergiMuafiyetKodTipItemDtoList empty;
  EXPECT_EQ(converter_.TVergiMuafiyetKodTipItemDtoListToJson(&empty), "[]");
}

// The delete answer's Id is another delete answer, so one answer heads a chain.
TEST_F(ReferenceRecords, DeleteAnswerNestsItself) {
  // Three answers: the outer one has status, the middle one only id, and the innermost only
  // message.
  const std::string chain = R"({"status":true,"id":{"id":{"message":"m"}}})";
  std::unique_ptr<TDeleteCommandResponse> outer = converter_.TDeleteCommandResponseFromJson(chain);
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(outer->Id(), nullptr);
  const TDeleteCommandResponse* last = outer->Id()->Id();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Id(), nullptr);
  EXPECT_EQ(last->Message(), "m");
  // Status was absent from the innermost object, so it stays without a value rather than false.
  EXPECT_FALSE(last->StatusHasValue());
  // The chain writes back exactly: status before id, and unset members are not written.
  EXPECT_EQ(converter_.TDeleteCommandResponseToJson(outer.get()), chain);

  auto inner = std::make_unique<TDeleteCommandResponse>();
  inner->SetStatus(false);
  outer->SetId(std::move(inner)); // frees the two answers held before
  // The new inner answer writes only its status, because its other members are unset.
  EXPECT_EQ(converter_.TDeleteCommandResponseToJson(outer.get()),
            R"({"status":true,"id":{"status":false}})");

  // A text id is not an answer and is dropped. Likewise the middle answer's id, an array, is
  // dropped, leaving that answer as {}. exceptionMessage "" has a value, so it is written, and it
  // comes before id in the member order.
  ExpectRewrites({
      {"a text id is no answer", kRewrite<TDeleteCommandResponse>, R"({"id":"7","message":"m"})",
       R"({"message":"m"})"},
      {"nor is a number or an array", kRewrite<TDeleteCommandResponse>,
       R"({"id":{"id":[{}]},"exceptionMessage":""})", R"({"exceptionMessage":"","id":{}})"},
  });
}

// Reading bounds the chain: it is as deep as the JSON text nests, and the parser refuses text
// nested deeper than its limit. Such a chain reads, writes and frees on a host thread's stack.
TEST_F(ReferenceRecords, DeleteAnswerChainAsDeepAsJsonNests) {
  test::RunOnStack(1 << 20, [this] {
    // Builds the same shape as in the ownership test: kMaxDepth - 1 prefixes, the innermost
    // {"message":"end"}, then kMaxDepth - 1 closing braces, for kMaxDepth answers in all.
    std::string text;
    for (int i = 1; i < json::kMaxDepth; ++i)
      text += R"({"id":)";
    text += R"({"message":"end"})" + std::string(json::kMaxDepth - 1, '}');
    std::unique_ptr<TDeleteCommandResponse> chain = converter_.TDeleteCommandResponseFromJson(text);
    ASSERT_NE(chain, nullptr);
    int depth = 0;
    for (const TDeleteCommandResponse* answer = chain.get(); answer; answer = answer->Id())
      ++depth;
    EXPECT_EQ(depth, json::kMaxDepth);
    EXPECT_EQ(converter_.TDeleteCommandResponseToJson(chain.get()), text);
    // Wrapping the text in one more {"id":...} makes it kMaxDepth + 1 deep, beyond what the parser
    // accepts, so no answer is returned.
    EXPECT_EQ(converter_.TDeleteCommandResponseFromJson(R"({"id":)" + text + "}"), nullptr);
  });
}

// Each case gives a label, the rewrite function, the input and the expected error message. Unlike
// the lenient conversions above, these fail, even when the bad value sits inside data or in the
// second item of a list. 1e3 and 5e2 are whole in value, yet the exponent form is refused.
// 2147483648 is 2^31, one more than the largest 32-bit int.
TEST_F(ReferenceRecords, ReadingFailsOnlyOnDateTimesAndIntegers) {
  const ErrorCase cases[] = {
      {"exchange date", kRewrite<TGetByIdDovizKuruQueryRequest>, R"({"tarih":"01.02.2024"})",
       "Value 01.02.2024 is not a valid datetime"},
      {"announcement end inside an answer", kRewrite<TGetByIdDuyuruQueryResponse>,
       R"({"status":true,"data":{"duyuruTipAd":"yarin","bitisTarih":"yarin"}})",
       "Value yarin is not a valid datetime"},
      {"quantity of the second uploaded line", kRewrite<TUploadMalHizmetCommandResponse>,
       R"({"data":[{"miktar":1},{"miktar":1e3}]})", "'1e3' is not a valid integer value"},
      {"withholding rate", kRewrite<TTevkifatItemDto>, R"({"oran":1e3})",
       "'1e3' is not a valid integer value"},
      {"document type of the addable labels", kRewrite<TGetAllWillAddEtiketQueryRequest>,
       R"({"belgeType":2147483648})", "'2147483648' is not a valid integer value"},
      {"mail port inside an answer", kRewrite<TGetByIdMailHesapQueryResponse>,
       R"({"data":{"port":5e2}})", "'5e2' is not a valid integer value"},
  };
  ExpectErrors(cases);
}

// Doubles are written with a point in every process locale.
TEST_F(ReferenceRecords, NumberTextIgnoresTheLocale) {
  // Switches the process locale to one that writes a decimal comma for the scope of the test, and
  // skips when the host has no such locale.
  const test::ScopedCommaLocale locale;
  if (!locale.Active())
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  TPortalAyarItemDto settings;
  settings.SetFaturaKdvOran(0.5);
  EXPECT_EQ(converter_.TPortalAyarItemDtoToJson(&settings), R"({"faturaKdvOran":0.5})");
  // The json value tree path is checked as well as the direct text path, and both write a point.
  EXPECT_EQ(json::Write(*converter_.TPortalAyarItemDtoToJsonValue(&settings)),
            R"({"faturaKdvOran":0.5})");
  // Reading parses 12.75 with a point too, and gets exactly 12.75 under the comma locale.
  std::unique_ptr<TGidenFaturaMalHizmetIskontoItemDto> discount =
      converter_.TGidenFaturaMalHizmetIskontoItemDtoFromJson(R"({"oran":12.75})");
  ASSERT_NE(discount, nullptr);
  EXPECT_EQ(discount->Oran(), 12.75);
}

} // namespace
} // namespace vx
