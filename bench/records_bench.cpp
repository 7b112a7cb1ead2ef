// Reading and writing a ~10 MB list of invoices through the record model, beside RapidJSON
// parsing and writing the same text. Goals: at least a third of RapidJSON's throughput for the
// round trip, and a peak heap of at most five times the text while reading.
#include "rapidjson_peer.h"
#include "records/records.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <string>

namespace {

// Heap accounting for the peak-memory counter, switched on only while it is measured.
std::atomic<bool> counting{false};
// Both counters hold the usable sizes of blocks as malloc reports them, so the amount added in
// operator new is exactly the amount operator delete later subtracts for the same block.
std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

} // namespace

// This replaces the global operator new for the whole program, RapidJSON and the benchmark library
// included, but it adds to the counters only while counting is on.
void* operator new(std::size_t size) {
  void* block = std::malloc(size);
  if (!block)
    throw std::bad_alloc();
  if (counting.load(std::memory_order_relaxed)) {
    // fetch_add returns the total before the addition, so the size is added once more to get the
    // total that includes this block.
    const std::int64_t now =
        liveBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(block))) +
        static_cast<std::int64_t>(malloc_usable_size(block));
    std::int64_t peak = peakBytes.load();
    // On failure compare_exchange_weak reloads peak with the stored value, so the loop ends once
    // the stored peak is at least now or the store succeeds; a spurious failure just retries.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
  }
  return block;
}
// GCC takes the replaced operator new for a mismatch with free; both sides use malloc here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept {
  // Null is skipped, and blocks freed while counting is off leave liveBytes untouched.
  if (block && counting.load(std::memory_order_relaxed))
    liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(block)));
  std::free(block);
}
#pragma GCC diagnostic pop
// Sized delete forwards to the unsized one, so both paths subtract the same usable size.
void operator delete(void* block, std::size_t) noexcept {
  operator delete(block);
}

namespace vx {
namespace {

using InvoiceList = TIntegrationGidenFaturaItemDtoList;

// Each invoice has three detail lines with one tax each; n changes the numbers inside the strings,
// e.g. n = 5 gives the document number "ABC2024100000005" and an identifier ending in "1005".
std::unique_ptr<TIntegrationGidenFaturaItemDto> Invoice(int n) {
  auto invoice = std::make_unique<TIntegrationGidenFaturaItemDto>();
  invoice->SetProfile("TICARIFATURA");
  invoice->SetInvoiceType("SATIS");
  invoice->SetEttn("3f2504e0-4f89-11d3-9a0c-0305e82c" + std::to_string(1000 + n % 9000));
  invoice->SetDocNo("ABC2024" + std::to_string(100000000 + n));
  invoice->SetDocDate(45300.5 + n % 300);
  invoice->SetCurrencyCode("TRY");
  invoice->SetCurrencyRate(1);
  invoice->SetXsltName("default");
  auto account = std::make_unique<TIntegrationGidenFaturaAliciBilgiItemDto>();
  account->SetVknTckn(std::to_string(1234567890 + n));
  account->SetAccountName("Örnek Ticaret Anonim Şirketi " + std::to_string(n));
  account->SetTaxOfficeName("Kadıköy");
  account->SetCountryName("Türkiye");
  account->SetCityName("İstanbul");
  account->SetStreetName("Bağdat Caddesi No: " + std::to_string(n % 500));
  invoice->SetInvoiceAccount(std::move(account));
  auto notes = std::make_unique<TApiStringList>();
  notes->Add("Yalnız " + std::to_string(n) + " Türk Lirası");
  notes->Add("Ödeme 30 gün içinde");
  invoice->SetNotes(std::move(notes));
  for (int line = 0; line < 3; ++line) {
    auto item = std::make_unique<TIntegrationGidenFaturaMalHizmetSatirItemDto>();
    item->SetProductName("Ürün " + std::to_string(line) + " \"standart\"");
    item->SetQuantity(line + 1.5);
    item->SetUnitCode("C62");
    item->SetUnitPrice(99.9 + line);
    item->SetAmount((line + 1.5) * (99.9 + line));
    item->SetProductCode("PRD-" + std::to_string(n * 3 + line));
    auto taxes = std::make_unique<TIntegrationGidenFaturaMalHizmetSatirVergiItemDtoList>();
    auto tax = std::make_unique<TIntegrationGidenFaturaMalHizmetSatirVergiItemDto>();
    tax->SetTaxName("KDV");
    tax->SetTaxCode("0015");
    tax->SetTaxRate(20);
    tax->SetTaxAmount(19.98 + line);
    taxes->Add(std::move(tax));
    item->SetTax(std::move(taxes));
    invoice->InvoiceDetail()->Add(std::move(item));
  }
  return invoice;
}

// Built once on first use: each round adds 500 invoices and writes the whole list again, stopping
// at the first text of at least 10,000,000 bytes, so the count is a multiple of 500.
const std::string& InvoicesText() {
  static const std::string text = [] {
    InvoiceList invoices;
    std::string written;
    for (int n = 0; written.size() < 10'000'000; n += 500) {
      for (int k = 0; k < 500; ++k)
        invoices.Add(Invoice(n + k));
      written = ToJson(TJsonConverter(), &invoices);
    }
    return written;
  }();
  return text;
}

void SetThroughput(benchmark::State& state) {
  // Every benchmark counts iterations × the size of this same text, so their throughputs compare
  // directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * InvoicesText().size()));
}

void BM_RecordsRead(benchmark::State& state) {
  const std::string& text = InvoicesText();
  const TJsonConverter converter;
  for (auto _ : state) {
    std::unique_ptr<InvoiceList> invoices = FromJson<InvoiceList>(converter, text);
    benchmark::DoNotOptimize(invoices.get());
  }
  // Throughput is set from the timed loop only; the read below runs after it and is not timed.
  SetThroughput(state);

  // Peak of the heap while reading: the parsed tree and the records built from it.
  liveBytes = 0;
  // Counters are reset right before switching counting on, so the peak covers only the one read
  // below.
  peakBytes = 0;
  counting = true;
  std::unique_ptr<InvoiceList> invoices = FromJson<InvoiceList>(converter, text);
  counting = false;
  // The ratio is peak bytes per text byte, e.g. a 50 MB peak over a 10 MB text gives 5, the goal's
  // limit.
  state.counters["peak_heap_per_text_byte"] =
      static_cast<double>(peakBytes.load()) / static_cast<double>(text.size());
}

void BM_RecordsWrite(benchmark::State& state) {
  const TJsonConverter converter;
  // The records are built once before the loop, so only writing is timed.
  const std::unique_ptr<InvoiceList> invoices = FromJson<InvoiceList>(converter, InvoicesText());
  for (auto _ : state)
    benchmark::DoNotOptimize(ToJson(converter, invoices.get()));
  SetThroughput(state);
}

void BM_RecordsReadWrite(benchmark::State& state) {
  const std::string& text = InvoicesText(); // made before the timing, when run alone too
  const TJsonConverter converter;
  for (auto _ : state) {
    std::unique_ptr<InvoiceList> invoices = FromJson<InvoiceList>(converter, text);
    benchmark::DoNotOptimize(ToJson(converter, invoices.get()));
  }
  SetThroughput(state);
}

// The peer runs on the same text with the same throughput formula.
void BM_RapidJsonParseWrite(benchmark::State& state) {
  bench::RapidJsonParseWrite(state, InvoicesText());
  SetThroughput(state);
}

// Each benchmark reports in milliseconds, matching the size of one round over about 10 MB.
BENCHMARK(BM_RecordsRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsReadWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonParseWrite)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vx

// Defines main for the benchmark program.
BENCHMARK_MAIN();
