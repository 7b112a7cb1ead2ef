// The document records: type cycles that still make trees, the three sending records with one
// member list, amounts as text in stored documents and as numbers in creation items, documents
// carried as text, look-alike keys, and the number text of JSON numbers under text members.
// Leaks and double frees of half-read cycles show under AddressSanitizer.
#include "records/records.h"
#include "runtime/errors.h"
#include "support/record_forms.h"
#include "support/run_on_stack.h"
#include "support/time_zone.h"

#include <clocale>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <type_traits>

namespace vx {
namespace {

// Fixture for the document record tests; converter_, Rewrite, ExpectRewrites and ExpectErrors all
// come from test::RecordForms, which this class extends without adding members.
class DocumentRecords : public test::RecordForms {
protected:
  // Runs once before the suite's first test, so date-time texts read and written here do not
  // depend on the host machine's zone.
  static void SetUpTestSuite() { PinTimeZone("UTC"); }
};

using test::kRewrite;
using ReadCase = test::RecordForms::ReadCase;
using ErrorCase = test::RecordForms::ErrorCase;

TEST_F(DocumentRecords, CyclesOfTypesReadAndWriteAsTrees) {
  // Each case gives a record type's rewrite, an input text and the text written after reading it;
  // "same" marks cases whose output must equal the input. A member of the wrong JSON kind is
  // dropped rather than failing: "ustBelgeTip":"B" vanishes while "ustId":"7" survives, and a
  // detail list given as an object writes as "{}". Null and empty items inside a real array are
  // kept.
  ExpectRewrites({
      {"a type over its parent and grandparent", kRewrite<TBelgeTip>,
       R"({"ad":"C","ustBelgeTip":{"ad":"B","ustBelgeTip":{"ad":"A"}}})", "same"},
      {"a parent of the wrong kind is no parent", kRewrite<TBelgeTip>,
       R"({"ustBelgeTip":"B","ustId":"7"})", R"({"ustId":"7"})"},
      {"a null parent", kRewrite<TBelgeTip>, R"({"ustBelgeTip":null})", "{}"},
      {"an envelope whose detail holds an envelope of its own", kRewrite<TGelenZarf>,
       R"({"envelopId":"Z1","gelenHataliZarfDetayList":[{"hataAciklamasi":"H",)"
       R"("gelenZarf":{"envelopId":"Z2"}}]})",
       "same"},
      {"details that are nil or empty", kRewrite<TGelenZarf>,
       R"({"gelenHataliZarfDetayList":[null,{}]})", "same"},
      {"details that are not an array", kRewrite<TGelenZarf>, R"({"gelenHataliZarfDetayList":{}})",
       "{}"},
      {"an invoice, its report and the report's invoices", kRewrite<TGidenFatura>,
       R"({"arsivRapor":{"raporNo":"R1","gidenFaturaList":[null,{"belgeNo":"A1"}]}})", "same"},
      {"both reports of an invoice", kRewrite<TGidenFatura>,
       R"({"arsivRapor":{"raporNo":"R1","iptalGidenFaturaList":[{"belgeNo":"A1"}]},)"
       R"("iptalArsivRapor":{"raporNo":"R1","iptalGidenFaturaList":[{"belgeNo":"A1"}]}})",
       "same"},
      {"an invoice list that is not an array", kRewrite<TArsivRapor>,
       R"({"gidenFaturaList":{"belgeNo":"A1"},"iptalGidenFaturaList":"x"})", "{}"},
      {"a report type inside a report inside a report type", kRewrite<TArsivRaporBelgeTur>,
       R"({"arsivRaporList":[{"arsivRaporBelgeTur":{"ad":"X"}}]})", "same"},
  });
}

TEST_F(DocumentRecords, EveryLevelOfACycleIsANewObject) {
  // The inner gelenZarf sits one list level down and must be a TGelenZarf object of its own, not
  // the outer envelope reused.
  std::unique_ptr<TGelenZarf> envelope = converter_.TGelenZarfFromJson(
      R"({"envelopId":"Z1","gelenHataliZarfDetayList":[{"gelenZarf":{"envelopId":"Z2"}}]})");
  ASSERT_NE(envelope, nullptr);
  ASSERT_NE(envelope->GelenHataliZarfDetayList(), nullptr);
  const TGelenZarf* inner = envelope->GelenHataliZarfDetayList()->at(0)->GelenZarf();
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(inner, envelope.get());
  EXPECT_EQ(inner->EnvelopId(), "Z2");
  // The inner envelope text gives no detail list, so the inner record must have none rather than
  // one inherited from the outer level.
  EXPECT_EQ(inner->GelenHataliZarfDetayList(), nullptr);

  // The same report text goes under both report keys, so equal input would expose any sharing
  // between the two parsed subtrees; the checks require two separate reports and two separate
  // first invoices.
  const std::string report = R"({"raporNo":"R1","gidenFaturaList":[{"belgeNo":"A1"}]})";
  std::unique_ptr<TGidenFatura> invoice = converter_.TGidenFaturaFromJson(
      R"({"arsivRapor":)" + report + R"(,"iptalArsivRapor":)" + report + "}");
  ASSERT_NE(invoice, nullptr);
  ASSERT_NE(invoice->ArsivRapor(), nullptr);
  ASSERT_NE(invoice->IptalArsivRapor(), nullptr);
  EXPECT_NE(invoice->ArsivRapor(), invoice->IptalArsivRapor());
  EXPECT_NE(invoice->ArsivRapor()->GidenFaturaList()->at(0),
            invoice->IptalArsivRapor()->GidenFaturaList()->at(0));

  // Setters build the same trees; giving a holder the object it holds keeps it.
  TBelgeTip type;
  // Builds a two-level parent chain: parent has no name, and its own parent is named A.
  auto parent = std::make_unique<TBelgeTip>();
  parent->SetUstBelgeTip(std::make_unique<TBelgeTip>());
  parent->UstBelgeTip()->SetAd("A");
  // held keeps a raw view of the parent after ownership moves into type.
  TBelgeTip* held = parent.get();
  type.SetUstBelgeTip(std::move(parent));
  // Hands type a unique_ptr to the very object it already owns; the expectations require the
  // setter to keep that object, so the chain stays intact and still writes both levels.
  type.SetUstBelgeTip(std::unique_ptr<TBelgeTip>(held));
  EXPECT_EQ(type.UstBelgeTip(), held);
  // type has no members of its own set, so only nested ustBelgeTip keys appear: type, then the
  // unnamed parent, then the grandparent with ad A.
  EXPECT_EQ(converter_.TBelgeTipToJson(&type), R"({"ustBelgeTip":{"ustBelgeTip":{"ad":"A"}}})");
}

// A chain of one cycle: each step opens one more level of the cycle and is closed at the end.
struct ChainCase {
  // Label that SCOPED_TRACE attaches to any failure in this chain.
  const char* what;
  // Member pointer to the fixture's read-then-write function for the chain's record type, called
  // as this->*rewrite.
  test::RecordForms::Rewriter rewrite;
  // Opens one step of the cycle; it is repeated steps times before the innermost record.
  const char* open;
  // Closes one step, repeated steps times after the innermost record so every bracket the open
  // text added is closed.
  const char* close;
  // For example, an envelope step opens an object, an array and an object, so it counts 3.
  int levelsPerStep; // JSON nesting added by one step
  // Record at the deepest level when the chain must read and write back unchanged.
  const char* innermost;
  const char* badInnermost; // the same innermost record with a date-time that does not parse
};

// Builds open repeated steps times, then innermost, then close repeated steps times; for parent
// types with steps 2 and innermost {"ad":"A"} this gives
// {"ad":"C","ustBelgeTip":{"ad":"C","ustBelgeTip":{"ad":"A"}}}.
std::string Chain(const ChainCase& chain, int steps, const char* innermost) {
  std::string text;
  for (int i = 0; i < steps; ++i)
    text += chain.open;
  text += innermost;
  for (int i = 0; i < steps; ++i)
    text += chain.close;
  return text;
}

// One chain per record cycle; each open text ends where the next level's record begins, and each
// close text undoes exactly the brackets its open text added.
const ChainCase kChains[] = {
    {"parent types", kRewrite<TBelgeTip>, R"({"ad":"C","ustBelgeTip":)", "}", 1, R"({"ad":"A"})",
     R"({"ad":"A","createdDate":"bad"})"},
    {"envelopes and faulty-envelope details", kRewrite<TGelenZarf>,
     R"({"envelopId":"Z","gelenHataliZarfDetayList":[null,{"gelenZarf":)", "}]}", 3,
     R"({"envelopId":"end"})", R"({"updatedDate":"bad"})"},
    {"invoices and archive reports", kRewrite<TGidenFatura>,
     R"({"belgeNo":"A","arsivRapor":{"gidenFaturaList":[)", "]}}", 3, R"({"belgeNo":"end"})",
     R"({"belgeTarih":"bad"})"},
    {"report types and reports", kRewrite<TArsivRaporBelgeTur>,
     R"({"ad":"X","arsivRaporList":[{"raporNo":"R","arsivRaporBelgeTur":)", "}]}", 3,
     R"({"ad":"end"})", R"({"createdDate":"bad"})"},
};

// As deep as the JSON reader allows, on the stack of a host thread, sanitizers included.
TEST_F(DocumentRecords, CycleChainsAsDeepAsJsonAllows) {
  // Reading and writing recurse once per level, so the work runs inside RunOnStack with a stack
  // size argument of 1 << 20, letting the JSON depth limit rather than the calling thread's stack
  // decide how deep the chains go.
  test::RunOnStack(1 << 20, [this] {
    for (const ChainCase& chain : kChains) {
      SCOPED_TRACE(chain.what);
      // Leaves one level for the innermost record: with levelsPerStep 3 and a kMaxDepth of, say,
      // 64, steps is 21, giving 63 levels plus the innermost object, 64 in all; with levelsPerStep
      // 1, steps is kMaxDepth - 1.
      const int steps = (json::kMaxDepth - 1) / chain.levelsPerStep;
      const std::string text = Chain(chain, steps, chain.innermost);
      // The full-depth chain must come back byte for byte, so no level is lost or reordered.
      EXPECT_EQ((this->*chain.rewrite)(text), text);
      // The deepest record fails: everything above it is freed and nothing is returned.
      try {
        (this->*chain.rewrite)(Chain(chain, steps, chain.badInnermost));
        // Reached only if the rewrite returned instead of throwing on the bad date-time.
        ADD_FAILURE() << "no error";
      } catch (const EConvertError& error) {
        // The message quotes the offending text, bad, whichever date-time member of the innermost
        // record carries it.
        EXPECT_STREQ(error.what(), "Value bad is not a valid datetime");
      }
    }
  });
}

// Builds a parent chain through setters instead of parsing, then checks that it writes, reads back
// to the same depth and writes the same text again.
TEST_F(DocumentRecords, ParentChainBuiltBySettersIsWrittenAndFreed) {
  test::RunOnStack(1 << 20, [this] {
    auto chain = std::make_unique<TBelgeTip>();
    // Starting from one record, each pass wraps the chain in a new child, so after the loop there
    // are kMaxDepth records, each adding one JSON object level: exactly the reader's limit.
    for (int i = 1; i < json::kMaxDepth; ++i) {
      auto child = std::make_unique<TBelgeTip>();
      child->SetUstBelgeTip(std::move(chain));
      chain = std::move(child);
    }
    // The written text nests kMaxDepth objects, and reading it back must succeed at that depth.
    const std::string text = converter_.TBelgeTipToJson(chain.get());
    std::unique_ptr<TBelgeTip> read = converter_.TBelgeTipFromJson(text);
    int depth = 0;
    // Walks ustBelgeTip links from the outermost record, counting every record down to the
    // innermost one, which has no parent.
    for (const TBelgeTip* type = read.get(); type; type = type->UstBelgeTip())
      ++depth;
    EXPECT_EQ(depth, json::kMaxDepth);
    EXPECT_EQ(converter_.TBelgeTipToJson(read.get()), text);
  });
}

// The sending detail, the archive report's sending record and the outbound receipt-advice
// import response declare one member list; each is its own class with its own methods.
template <class T> std::unique_ptr<T> Sending() {
  // Sets every shared member through T's own setters; the template compiles for all three sending
  // classes because each declares setters and getters with these names.
  auto record = std::make_unique<T>();
  record->SetStatus(true);
  record->SetMessage("m");
  // An empty exception message is still written, as "exceptionMessage":"" in the expected text,
  // because calling the setter marks it present.
  record->SetExceptionMessage("");
  record->SetBelgeId("b");
  record->SetBelgeNo("A2024");
  record->SetBelgeEttn("e");
  record->SetBelgeXml("<Invoice/>");
  record->SetBelgeZipBase64("UEsDBA==");
  record->SetId("9");
  record->SetEnvelopeId("v");
  // belgeResult is a list owned by the record; its single item gets only status false, so it
  // writes as [{"status":false}].
  record->SetBelgeResult(std::make_unique<TEpResultBaseList>());
  record->BelgeResult()->Add(std::make_unique<TEpResultBase>());
  record->BelgeResult()->at(0)->SetStatus(false);
  record->SetFirmaVknTckn("1234567890");
  record->SetFirmaId("f");
  record->SetHasPremiumQueue(false);
  record->SetMessageList(std::make_unique<TApiStringList>(TApiStringList{"a", "b"}));
  record->SetGondericiBilgi(std::make_unique<TGibServisPartnerDto>());
  record->GondericiBilgi()->SetAlias("urn:mail:g");
  record->SetAliciBilgi(std::make_unique<TGibServisPartnerDto>());
  record->AliciBilgi()->SetUnvan("U");
  record->SetSignDto(std::make_unique<TGibServisSignDto>());
  record->SignDto()->SetCardPass("p");
  record->SetKuyrukOperationType(2);
  record->SetSistemYanitXml("<R/>");
  record->SetSistemYanitId("s");
  record->SetEnvelopedBase64String("PEU+");
  // A negative requeue count must be written as -1, so the member keeps its sign.
  record->SetRequeueCount(-1);
  record->SetIsSetAck(true);
  record->SetEnvelopeXml("<E/>");
  record->SetIsTekrarGonderim(false);
  return record;
}

TEST_F(DocumentRecords, ThreeSendingRecordsOneMemberList) {
  using Sender = TRabbitMqSenderDetailDto;
  using Report = TArsivRaporGibeGonderimDto;
  using Import = TGidenIrsaliyeYanitIceriAlCommandResponse;
  // None of the three classes derives from another, so identical output cannot come from one
  // inherited writer; each class's reader and writer is checked on its own.
  static_assert(!std::is_base_of_v<Sender, Report> && !std::is_base_of_v<Sender, Import> &&
                !std::is_base_of_v<Report, Import> && !std::is_base_of_v<Report, Sender> &&
                !std::is_base_of_v<Import, Sender> && !std::is_base_of_v<Import, Report>);
  // One expected text for all three writers: each member that Sending sets appears once, in the
  // order all three must write them.
  const std::string expected =
      R"({"status":true,"message":"m","exceptionMessage":"","belgeId":"b","belgeNo":"A2024",)"
      R"("belgeEttn":"e","belgeXml":"<Invoice/>","belgeZipBase64":"UEsDBA==","id":"9",)"
      R"("envelopeId":"v","belgeResult":[{"status":false}],"firmaVknTckn":"1234567890",)"
      R"("firmaId":"f","hasPremiumQueue":false,"messageList":["a","b"],)"
      R"("gondericiBilgi":{"alias":"urn:mail:g"},"aliciBilgi":{"unvan":"U"},)"
      R"("signDto":{"cardPass":"p"},"kuyrukOperationType":2,"sistemYanitXml":"<R/>",)"
      R"("sistemYanitId":"s","envelopedBase64String":"PEU+","requeueCount":-1,"isSetAck":true,)"
      R"("envelopeXml":"<E/>","isTekrarGonderim":false})";
  EXPECT_EQ(converter_.TRabbitMqSenderDetailDtoToJson(Sending<Sender>().get()), expected);
  EXPECT_EQ(converter_.TArsivRaporGibeGonderimDtoToJson(Sending<Report>().get()), expected);
  EXPECT_EQ(converter_.TGidenIrsaliyeYanitIceriAlCommandResponseToJson(Sending<Import>().get()),
            expected);
  // Reading the expected text and writing it again must give it back unchanged, through each
  // class's own FromJson and ToJson pair.
  EXPECT_EQ(converter_.TRabbitMqSenderDetailDtoToJson(
                converter_.TRabbitMqSenderDetailDtoFromJson(expected).get()),
            expected);
  EXPECT_EQ(converter_.TArsivRaporGibeGonderimDtoToJson(
                converter_.TArsivRaporGibeGonderimDtoFromJson(expected).get()),
            expected);
  EXPECT_EQ(converter_.TGidenIrsaliyeYanitIceriAlCommandResponseToJson(
                converter_.TGidenIrsaliyeYanitIceriAlCommandResponseFromJson(expected).get()),
            expected);
  // Their lists are three lists too.
  EXPECT_EQ(Rewrite<TRabbitMqSenderDetailDtoList>(R"([{"requeueCount":1},null])"),
            R"([{"requeueCount":1},null])");
  // The archive report list rewrites on its own as well; an item given only isSetAck keeps only
  // that member.
  EXPECT_EQ(Rewrite<TArsivRaporGibeGonderimDtoList>(R"([{"isSetAck":true}])"),
            R"([{"isSetAck":true}])");
}

TEST_F(DocumentRecords, AmountsAreTextInStoredDocumentsAndNumbersInItems) {
  // Stored documents (TGidenFatura, TGelenFatura, TMustahsilMakbuzu) hold amounts as text: a JSON
  // number becomes its shortest number text, so 1.50 gives "1.5" and 2.5E1 gives "25", written in
  // declaration order rather than input order. Creation item DTOs hold numbers: a string or null
  // there is the wrong kind, and the member is written as 0 yet stays present.
  ExpectRewrites({
      {"stored invoice: a number gives its number text", kRewrite<TGidenFatura>,
       R"({"kdv0Matrah":0,"kdv18":1.50,"odenecekTutar":118})",
       R"({"odenecekTutar":"118","kdv0Matrah":"0","kdv18":"1.5"})"},
      {"stored invoice: amounts as text stay as they are", kRewrite<TGidenFatura>,
       R"({"malHizmetToplamTutari":"1.000,50","isEFis":false})", "same"},
      {"inbound invoice", kRewrite<TGelenFatura>, R"({"odenecekTutar":118.0})",
       R"({"odenecekTutar":"118"})"},
      {"producer receipt", kRewrite<TMustahsilMakbuzu>, R"({"toplamTutar":2.5E1})",
       R"({"toplamTutar":"25"})"},
      {"creation totals: a number", kRewrite<TGidenFaturaToplamTutarBilgiItemDto>,
       R"({"odenecekTutar":118.5,"yuvarlamaTutar":-0.25})", "same"},
      {"creation totals: text is the wrong kind", kRewrite<TGidenFaturaToplamTutarBilgiItemDto>,
       R"({"odenecekTutar":"118"})", R"({"odenecekTutar":0})"},
      {"creation line", kRewrite<TGidenFaturaMalHizmetSatirItemDto>,
       R"({"miktar":"3","birimFiyat":12.5,"kdvOran":18.0})",
       R"({"miktar":0,"kdvOran":18,"birimFiyat":12.5})"},
      {"producer receipt line", kRewrite<TMustahsilMakbuzuMalHizmetSatirItemDto>,
       R"({"miktar":2,"toplamTutar":null})", R"({"miktar":2,"toplamTutar":0})"},
      {"archive report detail", kRewrite<TArsivRaporDetayItemDto>,
       R"({"tutar":"7","paraBirimi":"TRY"})", R"({"tutar":0,"paraBirimi":"TRY"})"},
  });
}

// The process's number format never reaches the JSON forms.
TEST_F(DocumentRecords, AmountsIgnoreTheProcessLocale) {
  // Copies the current numeric locale name by value, since the text setlocale returns may be
  // overwritten by the next call.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  // Tries two common spellings of the Turkish UTF-8 locale name; the test is skipped when neither
  // exists on the host.
  if (std::setlocale(LC_NUMERIC, "tr_TR.UTF-8") == nullptr &&
      std::setlocale(LC_NUMERIC, "tr_TR.utf8") == nullptr)
    GTEST_SKIP() << "no Turkish locale is installed";
  // Confirms the switch took effect: C number formatting now uses a decimal comma, so a dot in the
  // output below shows the JSON forms ignore the locale.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  // Both a text amount ("1.5") and double members (2.5 and 1000) must keep the dot and plain
  // digits.
  EXPECT_EQ(Rewrite<TGidenFatura>(R"({"odenecekTutar":1.50})"), R"({"odenecekTutar":"1.5"})");
  EXPECT_EQ(Rewrite<TGidenFaturaDipIskontoBilgiItemDto>(R"({"oran":2.5,"tutar":1e3})"),
            R"({"oran":2.5,"tutar":1000})");
  // Restores the saved numeric locale so later tests in the process see the original format.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(DocumentRecords, NumbersUnderTextMembersGiveTheirNumberText) {
  // A JSON number read into a text member is stored as its number text: trailing zeros go, tiny
  // values take exponent form ("1E-5"), and integers keep every digit, even past 64 bits. The
  // input 12345678901e5 is thirteen characters, so it is not kept as an integer and becomes
  // "1.2345678901E15", while values beyond double's range keep their original text. Text lists
  // follow the same rule, with null giving "", and strings under Boolean or Integer members give
  // false or 0.
  ExpectRewrites({
      {"an identifier", kRewrite<TBelgeDurum>, R"({"id":12})", R"({"id":"12"})"},
      {"exponent form", kRewrite<TArsivRapor>, R"({"raporNo":1e3})", R"({"raporNo":"1000"})"},
      {"trailing zeros", kRewrite<TGidenFatura>, R"({"kurBilgisi":1.2500})",
       R"({"kurBilgisi":"1.25"})"},
      {"small values in exponent form", kRewrite<TGidenFatura>, R"({"kdv1":0.00001})",
       R"({"kdv1":"1E-5"})"},
      {"long integers keep every digit", kRewrite<TGelenFatura>, R"({"belgeNo":12345678901234567})",
       R"({"belgeNo":"12345678901234567"})"},
      {"integers beyond 64 bits keep every digit", kRewrite<TGelenFatura>,
       R"({"belgeNo":12345678901234567890,"ettn":-123456789012345678901234567890})",
       R"({"ettn":"-123456789012345678901234567890","belgeNo":"12345678901234567890"})"},
      {"an exponent past twelve characters is no integer", kRewrite<TArsivRapor>,
       R"({"raporNo":12345678901e5})", R"({"raporNo":"1.2345678901E15"})"},
      {"beyond double's range: the text as it stood", kRewrite<TGidenFatura>,
       R"({"kurBilgisi":1.8e308,"kdv1":-9E+308})", R"({"kurBilgisi":"1.8e308","kdv1":"-9E+308"})"},
      {"a string list", kRewrite<TRabbitMqSenderDetailDto>, R"({"messageList":["a",1,null]})",
       R"({"messageList":["a","1",""]})"},
      {"a string list with numbers of any size", kRewrite<TRabbitMqSenderDetailDto>,
       R"({"messageList":[12345678901234567890,1.8e308,2.50]})",
       R"({"messageList":["12345678901234567890","1.8e308","2.5"]})"},
      {"a string under a Boolean is the wrong kind", kRewrite<TArsivRapor>,
       R"({"bolumNumarasi":"3","gonderildiMi":"true","raporNo":3})",
       R"({"bolumNumarasi":0,"gonderildiMi":false,"raporNo":"3"})"},
  });
}

// A double member reads what it writes, at the edges of the range too: the largest doubles
// are written with the 17 digits that read back, the others with 15.
TEST_F(DocumentRecords, DoublesAtTheEdgesOfTheRangeReadBack) {
  // Each pair reads the edge values, then reads the written text again; the second read must
  // reproduce it exactly, so the written digits fully identify each double. The exponent is
  // written with a capital E and no plus sign, whatever form the input used.
  ExpectRewrites({
      {"the largest doubles", kRewrite<TGidenFaturaDipIskontoBilgiItemDto>,
       R"({"oran":1.7976931348623157e308,"tutar":-1.7976931348623157e+308})",
       R"({"oran":1.7976931348623157E308,"tutar":-1.7976931348623157E308})"},
      {"their text read back", kRewrite<TGidenFaturaDipIskontoBilgiItemDto>,
       R"({"oran":1.7976931348623157E308,"tutar":-1.7976931348623157E308})", "same"},
      {"the smallest normal and denormal doubles", kRewrite<TGidenFaturaDipIskontoBilgiItemDto>,
       R"({"oran":2.2250738585072014e-308,"tutar":-5e-324})",
       R"({"oran":2.2250738585072E-308,"tutar":-4.94065645841247E-324})"},
      {"and their text read back", kRewrite<TGidenFaturaDipIskontoBilgiItemDto>,
       R"({"oran":2.2250738585072E-308,"tutar":-4.94065645841247E-324})", "same"},
  });
}

TEST_F(DocumentRecords, DocumentsAsTextTravelUnchanged) {
  // Document texts are text members and come back exactly as given: UBL XML with escaped quotes, a
  // newline, non-ASCII letters and an XML entity, or text that merely looks like base64. Only a
  // true byte array member is decoded: "-_8" is accepted on reading and written back as "+/8=", in
  // the standard alphabet with padding.
  ExpectRewrites({
      {"UBL XML", kRewrite<TGidenFatura>,
       R"({"ublXml":"<?xml version=\"1.0\"?>\n<Invoice xmlns=\"urn:x\">)"
       R"(<Note>Şirket &amp; Öz</Note></Invoice>"})",
       "same"},
      {"text that is not base64", kRewrite<TRabbitMqSenderDetailDto>,
       R"({"belgeZipBase64":"not base64","envelopedBase64String":"-_8"})", "same"},
      {"zipped envelope", kRewrite<TCreateGidenZarfCommandRequest>,
       R"({"belgeXml":"<a/>","zarfZipBase64":"not base64"})", "same"},
      {"a byte array is base64 both ways", kRewrite<TFileOperationItemDto>,
       R"({"downloadedFile":"-_8"})", R"({"downloadedFile":"+/8="})"},
      {"an empty byte array", kRewrite<TGetGidenFaturaQueryResponse>, R"({"xmlBytes":""})", "same"},
  });
  // Checks the decoded bytes themselves, not just the rewritten text.
  std::unique_ptr<TFileOperationItemDto> file =
      converter_.TFileOperationItemDtoFromJson(R"({"downloadedFile":"QUJD"})");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->DownloadedFile(), (Bytes{'A', 'B', 'C'}));
}

TEST_F(DocumentRecords, LookAlikeKeysStayDistinct) {
  // Keys that differ by one letter or by case are separate members: each record keeps only the
  // exact spelling it declares and drops the other, so TRabbitMqSenderDetailDto keeps envelopeId
  // while TGelenZarf keeps envelopId. Spellings such as errroMessage and zarfETTN are the member
  // names themselves and are matched as they stand.
  ExpectRewrites({
      {"envelopeId with the e", kRewrite<TRabbitMqSenderDetailDto>,
       R"({"envelopId":"E","envelopeId":"F"})", R"({"envelopeId":"F"})"},
      {"envelopId without the e", kRewrite<TGelenZarf>, R"({"envelopeId":"E","envelopId":"F"})",
       R"({"envelopId":"F"})"},
      {"eposta, not ePosta", kRewrite<TGidenFaturaAliciBilgiItemDto>,
       R"({"ePosta":"x","webSitesi":"w","eposta":"y","websitesi":"v"})",
       R"({"eposta":"y","webSitesi":"w"})"},
      {"isArchive in the entity", kRewrite<TGidenFatura>, R"({"isArsiv":true,"isArchive":true})",
       R"({"isArchive":true})"},
      {"isArsiv in the log query", kRewrite<TGetAllGidenFaturaLogQueryRequest>,
       R"({"isArchive":true,"isArsiv":false})", R"({"isArsiv":false})"},
      {"errroMessage with three r", kRewrite<TStackTraceModel>,
       R"({"errorMessage":"x","errroMessage":"y"})", R"({"errroMessage":"y"})"},
      {"zarfETTN in capitals", kRewrite<TGidenFaturaYanitListItemDto>,
       R"({"zarfEttn":"E1","zarfETTN":"E2"})", R"({"zarfETTN":"E2"})"},
      {"e-receipt part under a lower-case e", kRewrite<TGidenFaturaItemDto>,
       R"({"EFisEkBilgiDto":{"isEFis":true},"eFisEkBilgiDto":{}})", R"({"eFisEkBilgiDto":{}})"},
  });
}

TEST_F(DocumentRecords, MembersOfTheirOwnKind) {
  // Members whose kinds differ from what their names suggest. This record's id is a Boolean, so
  // "x" gives false; eventProcessTime is a 64-bit integer, so 5000000000 survives while the text
  // "5" gives 0. A message member that is a list takes only an array, and a plain string leaves it
  // unset. Output follows declaration order, so data comes before status.
  ExpectRewrites({
      {"a Boolean identifier", kRewrite<TGidenFaturaTaslakFaturayaDonusturCommandResponse>,
       R"({"id":"x","status":true})", R"({"status":true,"id":false})"},
      {"the one 64-bit integer", kRewrite<TGeneralLogModel>, R"({"eventProcessTime":5000000000})",
       "same"},
      {"a 64-bit integer under text", kRewrite<TGeneralLogModel>, R"({"eventProcessTime":"5"})",
       R"({"eventProcessTime":0})"},
      {"the response head in seventh place, its message a list",
       kRewrite<TGidenFaturaArsivRaporOlusturResponseItemDto>,
       R"({"message":["a",2],"status":true,"arsivRaporId":"r"})",
       R"({"arsivRaporId":"r","status":true,"message":["a","2"]})"},
      {"a message list only from an array", kRewrite<TGidenFaturaArsivRaporOlusturResponseItemDto>,
       R"({"message":"m"})", "{}"},
      {"data before status", kRewrite<TGetGidenFaturaQueryResponse>, R"({"status":true,"data":{}})",
       R"({"data":{},"status":true})"},
      {"a one-member record named like an enumeration", kRewrite<TCreateGidenZarfCommandRequest>,
       R"({"minioBelgeTurEnum":"X","vknTckn":"1"})", R"({"vknTckn":"1"})"},
      {"the envelope under one key, two types", kRewrite<TGelenIrsaliye>,
       R"({"zarf":{"envelopId":"Z","gelenHataliZarfDetayList":[]}})", "same"},
  });
}

// Records without members keep the object they were read from, as in the rest of the model.
TEST_F(DocumentRecords, RecordsWithoutMembersKeepTheirObject) {
  // A record with no declared members keeps the JSON object it was read from and writes it back
  // unchanged, including the text 1.50. Input that is not an object, or null, gives no record at
  // all, marked nil.
  ExpectRewrites({
      {"an empty data record", kRewrite<TGetGidenFaturaQueryResponse>,
       R"({"data":{"xml":"x"},"status":true})", "same"},
      {"a request", kRewrite<TGetAllByFirmaLisansBelgeTurQueryRequest>, R"({"a":[1.50]})", "same"},
      {"not an object", kRewrite<TGetAllByFirmaLisansBelgeTurQueryRequest>, "[]", "nil"},
      {"null", kRewrite<TArsivRaporGibeGonderCommandRequest>, "null", "nil"},
  });
  // A memberless record created in code, not read from JSON, has no object to keep and writes
  // "{}".
  TCevapSuresiGecenGidenFaturaOnaylaCommandRequest request;
  EXPECT_EQ(converter_.TCevapSuresiGecenGidenFaturaOnaylaCommandRequestToJson(&request), "{}");
  // A null record pointer writes the JSON literal null.
  EXPECT_EQ(converter_.TGetAllByFirmaLisansBelgeTurQueryRequestToJson(nullptr), "null");
}

TEST_F(DocumentRecords, FailuresInsideNestedRecordsFreeTheWholeRead) {
  // Each case puts a failing value inside a nested record or list item, and the whole read must
  // fail with the given message. Integer members reject any fraction or exponent, even 1300.0 or
  // 2e1 whose values are whole, and 2024-02-30 fails because February has no 30th day.
  const ErrorCase cases[] = {
      {"a report's invoice", kRewrite<TGidenFatura>,
       R"({"arsivRapor":{"gidenFaturaList":[{"belgeNo":"A1"},{"belgeTarih":"2024-02-30"}]}})",
       "Value 2024-02-30 is not a valid datetime"},
      {"a section number in exponent form", kRewrite<TArsivRapor>,
       R"({"raporNo":"R","bolumNumarasi":1e3})", "'1e3' is not a valid integer value"},
      {"an envelope state's code", kRewrite<TGetGibDurumZarfQueryResponse>,
       R"({"data":[{"id":"1","zarfDurum":{"gibKod":1300.0}}]})",
       "'1300.0' is not a valid integer value"},
      {"a queue entry's requeue count", kRewrite<TArsivRaporGibeGonderimDtoList>,
       R"([{"belgeResult":[{}],"requeueCount":2e1}])", "'2e1' is not a valid integer value"},
      {"a parent type's kind", kRewrite<TBelgeTip>,
       R"({"ustBelgeTip":{"belgeTur":{"createdDate":"x"}}})", "Value x is not a valid datetime"},
  };
  ExpectErrors(cases);
}

} // namespace
} // namespace vx
