// Our JSON tree against RapidJSON on a ~10 MB invoice-like document: parse and write throughput
// side by side, and the tree's memory relative to the text it came from.
#include "runtime/json/value.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>
#include <utility>

// Heap bytes taken through the global operator new/delete while counting is on, and their peak.
// A block counts with its usable size plus the allocator's per-block header, as the process
// pays for it. Counting stays off while timing, so that it slows neither side.
namespace {

std::atomic<bool> gCounting{false};
std::atomic<std::ptrdiff_t> gLiveBytes{0};
std::atomic<std::ptrdiff_t> gPeakBytes{0};

std::ptrdiff_t Footprint(void* block) {
  return static_cast<std::ptrdiff_t>(malloc_usable_size(block) + sizeof(std::size_t));
}

// Counts the heap bytes of f: those still held when it returns and the peak while it ran.
template <class F> std::pair<std::ptrdiff_t, std::ptrdiff_t> CountHeap(F f) {
  gLiveBytes = 0;
  gPeakBytes = 0;
  gCounting = true;
  f();
  gCounting = false;
  return {gLiveBytes, gPeakBytes};
}

} // namespace

// Kept out of line: inlined, GCC takes the free() below for a mismatch with operator new.
[[gnu::noinline]] void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr)
    throw std::bad_alloc();
  if (gCounting) {
    const std::ptrdiff_t live = gLiveBytes += Footprint(block);
    std::ptrdiff_t peak = gPeakBytes.load();
    while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live)) {
    }
  }
  return block;
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
  if (block == nullptr)
    return;
  if (gCounting)
    gLiveBytes -= Footprint(block);
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  operator delete(block);
}

namespace {

constexpr int kInvoices = 10000;

// Deterministic pseudo-random numbers, so every run measures the same text.
class Numbers {
public:
  std::uint32_t Next(std::uint32_t bound) {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 8) % bound;
  }

private:
  std::uint32_t state_ = 2024;
};

void Member(std::string& out, const char* name, const std::string& jsonValue) {
  out.append("\"").append(name).append("\":").append(jsonValue).append(",");
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string Amount(Numbers& numbers) {
  return std::to_string(numbers.Next(100000)) + "." + std::to_string(10 + numbers.Next(90));
}

std::string IsoDate(Numbers& numbers) {
  char text[32];
  std::snprintf(text, sizeof text, "\"2024-%02u-%02uT%02u:%02u:%02u.%03uZ\"", 1 + numbers.Next(12),
                1 + numbers.Next(28), numbers.Next(24), numbers.Next(60), numbers.Next(60),
                numbers.Next(1000));
  return text;
}

void CloseObject(std::string& out) {
  out.back() = '}';
}

const char* const kNames[] = {"Çağrı Şirketi Ödeme İşlemi", "Güneş Tekstil Sanayi A.Ş.",
                              "Özlem Gıda Dağıtım Ltd. Şti.", "Işık Yazılım ve Danışmanlık"};
const char* const kGoods[] = {"Çelik vida M8 (kutu)", "Şeftali suyu 1 L", "Ürün kodu İÇ-42",
                              "Dağıtım hizmet bedeli"};

void AppendInvoice(std::string& out, int index, Numbers& numbers) {
  out.append("{");
  Member(out, "ettn", Quoted("7c9e6679-7425-40de-944b-e07fc1f9" + std::to_string(10000 + index)));
  Member(out, "docNo", Quoted("ABC2024" + std::to_string(100000000 + index)));
  Member(out, "docDate", IsoDate(numbers));
  Member(out, "profile", Quoted("TEMELFATURA"));
  Member(out, "invoiceType", Quoted("SATIS"));
  Member(out, "currencyCode", Quoted("TRY"));
  Member(out, "currencyRate", "1");
  Member(out, "isDraft", "false");
  out.append("\"invoiceAccount\":{");
  Member(out, "vknTckn", Quoted(std::to_string(1000000000 + numbers.Next(899999999))));
  Member(out, "accountName", Quoted(kNames[numbers.Next(4)]));
  Member(out, "taxOffice", Quoted("Kadıköy"));
  out.append("\"address\":{");
  Member(out, "city", Quoted("İstanbul"));
  Member(out, "district", Quoted("Üsküdar"));
  Member(out, "street", Quoted("Bağdat Caddesi No: " + std::to_string(numbers.Next(500))));
  Member(out, "postalCode", Quoted("34" + std::to_string(100 + numbers.Next(900))));
  CloseObject(out);
  out.append(",");
  CloseObject(out);
  out.append(",\"invoiceDetail\":[");
  for (int line = 1; line <= 3; ++line) {
    out.append("{");
    Member(out, "lineNo", std::to_string(line));
    Member(out, "goodsName", Quoted(kGoods[numbers.Next(4)]));
    Member(out, "quantity", std::to_string(1 + numbers.Next(50)));
    Member(out, "unitCode", Quoted("C62"));
    Member(out, "unitPrice", Amount(numbers));
    Member(out, "vatRate", "20");
    Member(out, "vatAmount", Amount(numbers));
    Member(out, "lineTotal", Amount(numbers));
    CloseObject(out);
    out.append(",");
  }
  out.back() = ']';
  out.append(",\"notes\":[\"Ödeme 30 gün içinde yapılacaktır.\",\"İade koşulları geçerlidir.\"],");
  Member(out, "payableAmount", Amount(numbers));
  Member(out, "isCalculateByApi", "true");
  CloseObject(out);
}

const std::string& InvoiceText() {
  static const std::string text = [] {
    Numbers numbers;
    std::string out = R"({"succeeded":true,"message":"İşlem başarılı","items":[)";
    for (int i = 0; i < kInvoices; ++i) {
      AppendInvoice(out, i, numbers);
      out.append(",");
    }
    out.back() = ']';
    out.append(R"(,"totalCount":10000})");
    return out;
  }();
  return text;
}

// Same flags and the same private copy as our parser, with a handler that builds nothing: the
// reader's own cost.
struct NullHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, NullHandler> {};

void SetBytes(benchmark::State& state, std::size_t bytesPerIteration) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytesPerIteration));
}

void BM_OurParse(benchmark::State& state) {
  const std::string& text = InvoiceText();
  for (auto _ : state) {
    vx::json::ValuePtr tree = vx::json::Parse(text);
    if (!tree)
      state.SkipWithError("text did not parse");
    benchmark::DoNotOptimize(tree.get());
  }
  SetBytes(state, text.size());

  // Memory of one parse: the tree it leaves and its peak (tree plus the builder's stack).
  vx::json::ValuePtr tree;
  const auto [held, peak] = CountHeap([&] { tree = vx::json::Parse(text); });
  const auto textBytes = static_cast<double>(text.size());
  state.counters["tree_per_text_byte"] = static_cast<double>(held) / textBytes;
  state.counters["peak_per_text_byte"] = static_cast<double>(peak) / textBytes;
  state.counters["text_MB"] = textBytes / 1e6;
}
BENCHMARK(BM_OurParse)->Unit(benchmark::kMillisecond);

// The answers' path: the transport hands its text over (with room for padding), and the tree is
// read where the text lies. The hand-over copy is made outside the timing.
void BM_OurParseOwned(benchmark::State& state) {
  const std::string& text = InvoiceText();
  for (auto _ : state) {
    state.PauseTiming();
    std::string answer;
    answer.reserve(text.size() + 16);
    answer = text;
    state.ResumeTiming();
    vx::json::ValuePtr tree = vx::json::ParseOwned(std::move(answer));
    if (!tree)
      state.SkipWithError("text did not parse");
    benchmark::DoNotOptimize(tree.get());
  }
  SetBytes(state, text.size());

  // What the parse adds at its peak: the handed-over text was there before, and goes at the end.
  std::string answer;
  answer.reserve(text.size() + 16);
  answer = text;
  vx::json::ValuePtr tree;
  const std::ptrdiff_t peak =
      CountHeap([&] { tree = vx::json::ParseOwned(std::move(answer)); }).second;
  state.counters["peak_per_text_byte"] =
      static_cast<double>(peak) / static_cast<double>(text.size());
}
BENCHMARK(BM_OurParseOwned)->Unit(benchmark::kMillisecond);

void BM_RapidJsonDocumentParse(benchmark::State& state) {
  const std::string& text = InvoiceText();
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError())
      state.SkipWithError("text did not parse");
    benchmark::DoNotOptimize(&document);
  }
  SetBytes(state, text.size());

  // RapidJSON allocates with malloc, not operator new: count what malloc holds for the DOM.
  const std::size_t before = mallinfo2().uordblks;
  rapidjson::Document document;
  document.Parse(text.data(), text.size());
  state.counters["tree_per_text_byte"] =
      static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(text.size());
}
BENCHMARK(BM_RapidJsonDocumentParse)->Unit(benchmark::kMillisecond);

// RapidJSON's counterpart of the answers' path: its Document parsed in place, the copy again
// outside the timing.
void BM_RapidJsonDocumentParseInsitu(benchmark::State& state) {
  const std::string& text = InvoiceText();
  for (auto _ : state) {
    state.PauseTiming();
    std::string copy = text;
    state.ResumeTiming();
    rapidjson::Document document;
    document.ParseInsitu(copy.data());
    if (document.HasParseError())
      state.SkipWithError("text did not parse");
    benchmark::DoNotOptimize(&document);
  }
  SetBytes(state, text.size());
}
BENCHMARK(BM_RapidJsonDocumentParseInsitu)->Unit(benchmark::kMillisecond);

void BM_RapidJsonReaderOnly(benchmark::State& state) {
  const std::string& text = InvoiceText();
  constexpr unsigned kFlags = rapidjson::kParseNumbersAsStringsFlag |
                              rapidjson::kParseIterativeFlag |
                              rapidjson::kParseValidateEncodingFlag | rapidjson::kParseInsituFlag;
  for (auto _ : state) {
    std::string copy = text;
    rapidjson::InsituStringStream stream(copy.data());
    rapidjson::Reader reader;
    NullHandler handler;
    if (reader.Parse<kFlags>(stream, handler).IsError())
      state.SkipWithError("text did not parse");
  }
  SetBytes(state, text.size());
}
BENCHMARK(BM_RapidJsonReaderOnly)->Unit(benchmark::kMillisecond);

void BM_OurWrite(benchmark::State& state) {
  const vx::json::ValuePtr tree = vx::json::Parse(InvoiceText());
  std::size_t written = 0;
  for (auto _ : state) {
    const std::string text = vx::json::Write(*tree);
    written = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  SetBytes(state, written);
}
BENCHMARK(BM_OurWrite)->Unit(benchmark::kMillisecond);

// The host's form of a reply: the tree measured, then written as UTF-16 into a block of that
// size, as each call's reply is.
void BM_OurWriteUtf16(benchmark::State& state) {
  const vx::json::ValuePtr tree = vx::json::Parse(InvoiceText());
  std::u16string text(vx::json::Utf16Size(*tree), u'\0');
  for (auto _ : state) {
    const std::size_t units = vx::json::Utf16Size(*tree);
    benchmark::DoNotOptimize(vx::json::WriteUtf16(*tree, text.data()));
    if (units != text.size())
      state.SkipWithError("the size changed between writes");
  }
  SetBytes(state, text.size() * sizeof(char16_t));
}
BENCHMARK(BM_OurWriteUtf16)->Unit(benchmark::kMillisecond);

void BM_RapidJsonWriter(benchmark::State& state) {
  rapidjson::Document document;
  document.Parse(InvoiceText().data(), InvoiceText().size());
  std::size_t written = 0;
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    if (!document.Accept(writer))
      state.SkipWithError("writer failed");
    written = buffer.GetSize();
    benchmark::DoNotOptimize(buffer.GetString());
  }
  SetBytes(state, written);
}
BENCHMARK(BM_RapidJsonWriter)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
