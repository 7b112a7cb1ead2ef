// Reading and writing one large outbound invoice (a creation request of 1,000 lines) through
// its JSON form, beside RapidJSON parsing and writing the same text. Goal: the record round trip
// reaches at least a third of RapidJSON's throughput.
#include "rapidjson_peer.h"
#include "records/records.h"

#include <benchmark/benchmark.h>
#include <string>

namespace vx {
namespace {

// Builds one invoice creation request with 1,000 lines, writes it to JSON once, and times reading
// that text back into the request record and writing it again, beside a RapidJSON parse and write
// of the same text. Both benchmarks share the text cached by InvoiceText, and both report
// throughput against that text's length.
constexpr int kLines = 1000;

// Values vary with n through n % 7 and n % 13. For n = 8: quantity 2.5, unit price 107.9, total
// 269.75, VAT 53.95, VAT-inclusive 323.7 and a 5% discount of 13.4875.
std::unique_ptr<TGidenFaturaMalHizmetSatirItemDto> Line(int n) {
  auto line = std::make_unique<TGidenFaturaMalHizmetSatirItemDto>();
  line->SetMalHizmetAd("Ürün " + std::to_string(n) + " \"standart\"");
  line->SetMiktar(n % 7 + 1.5);
  line->SetBirimId("C62");
  line->SetKdvOran(20);
  line->SetBirimFiyat(99.9 + n % 13);
  line->SetToplamTutar((n % 7 + 1.5) * (99.9 + n % 13));
  // These read ToplamTutar back, so SetToplamTutar must run before them.
  line->SetKdvTutar(line->ToplamTutar() * 0.2);
  line->SetKdvDahilTutar(line->ToplamTutar() * 1.2);
  line->SetUreticiKod("PRD-" + std::to_string(n));
  line->SetAciklama("Açıklama satır " + std::to_string(n));
  line->SetMalHizmetKaydet(false);
  auto discounts = std::make_unique<TGidenFaturaMalHizmetIskontoItemDtoList>();
  discounts->Add(std::make_unique<TGidenFaturaMalHizmetIskontoItemDto>());
  // at(0) exists only because the Add just above put one entry in the list.
  discounts->at(0)->SetOran(5);
  discounts->at(0)->SetTutar(line->ToplamTutar() * 0.05);
  line->SetIskontoList(std::move(discounts));
  auto taxes = std::make_unique<TGidenFaturaMalHizmetSatirVergiItemDtoList>();
  taxes->Add(std::make_unique<TGidenFaturaMalHizmetSatirVergiItemDto>());
  taxes->at(0)->SetIndex(0);
  taxes->at(0)->SetVergiId("0015");
  taxes->at(0)->SetVergiOran(20);
  // Copies the line's VAT amount, which is set above, into its single tax entry.
  taxes->at(0)->SetVergiTutar(line->KdvTutar());
  line->SetSatirVergiList(std::move(taxes));
  return line;
}

const std::string& InvoiceText() {
  // The function-local static is built on the first call and reused after that, so all 1,000 lines
  // are made only once.
  static const std::string text = [] {
    TCreateGidenFaturaCommandRequest request;
    request.SetEttn("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    request.SetGibeGonderilsinMi(true);
    request.SetFirmaId("f-1");
    auto item = std::make_unique<TGidenFaturaItemDto>();
    auto recipient = std::make_unique<TGidenFaturaAliciBilgiItemDto>();
    recipient->SetVknTckn("1234567890");
    recipient->SetUnvan("Örnek Ticaret Anonim Şirketi");
    recipient->SetVergiDairesi("Kadıköy");
    recipient->SetEposta("info@example.com");
    item->SetAliciBilgi(std::move(recipient));
    auto data = std::make_unique<TGidenFaturaFaturaBilgiItemDto>();
    data->SetSenaryoTurId("TEMELFATURA");
    data->SetFaturaTurId("SATIS");
    data->SetBelgeTarih(45300.5);
    data->SetParaBirimiId("TRY");
    data->SetKur(1);
    item->SetFaturaBilgi(std::move(data));
    auto lines = std::make_unique<TGidenFaturaMalHizmetSatirItemDtoList>();
    for (int n = 0; n < kLines; ++n)
      lines->Add(Line(n));
    item->SetMalHizmetSatirList(std::move(lines));
    item->SetFaturaNotlar(std::make_unique<TApiStringList>(TApiStringList{"Ödeme 30 gün içinde"}));
    request.SetItemDto(std::move(item));
    // Only the text is kept; the request record is destroyed when the lambda returns.
    return ToJson(TJsonConverter(), &request);
  }();
  return text;
}

void SetThroughput(benchmark::State& state) {
  // Counts the text once per iteration, even though each iteration both reads and writes it.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * InvoiceText().size()));
  state.counters["text_bytes"] = static_cast<double>(InvoiceText().size());
}

void BM_InvoiceReadWrite(benchmark::State& state) {
  const TJsonConverter converter;
  for (auto _ : state) {
    std::unique_ptr<TCreateGidenFaturaCommandRequest> request =
        FromJson<TCreateGidenFaturaCommandRequest>(converter, InvoiceText());
    // DoNotOptimize keeps the written string from being dropped as unused.
    benchmark::DoNotOptimize(ToJson(converter, request.get()));
  }
  SetThroughput(state);
}

void BM_RapidJsonParseWrite(benchmark::State& state) {
  bench::RapidJsonParseWrite(state, InvoiceText());
  SetThroughput(state);
}

BENCHMARK(BM_InvoiceReadWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RapidJsonParseWrite)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vx

BENCHMARK_MAIN();
