// Throughput of the text encodings on the sizes the library meets: document payloads of
// megabytes in base64 and replies of up to a hundred megabytes crossing the UTF-16 boundary.
#include "runtime/text/encoding.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

constexpr std::size_t kBase64Bytes = 10 << 20;
constexpr std::size_t kTextUnits = 100 << 20;

const vx::Bytes& Payload() {
  static const vx::Bytes bytes = [] {
    vx::Bytes b(kBase64Bytes);
    std::uint32_t state = 12345;
    for (auto& byte : b)
      byte = static_cast<std::uint8_t>((state = state * 1103515245 + 12345) >> 16);
    return b;
  }();
  return bytes;
}

// Mostly ASCII, as JSON replies are, with a Turkish letter now and then.
const std::u16string& Utf16Text() {
  static const std::u16string text = [] {
    std::u16string t(kTextUnits, u'a');
    for (std::size_t i = 0; i < t.size(); ++i)
      t[i] = i % 64 == 63 ? u'\u015F' : u"{\"ad\": x1}"[i % 10];
    return t;
  }();
  return text;
}

void BM_Base64Encode(benchmark::State& state) {
  const vx::Bytes& bytes = Payload();
  for (auto _ : state)
    benchmark::DoNotOptimize(vx::text::BytesToBase64(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Base64Encode)->Unit(benchmark::kMillisecond);

void BM_Base64Decode(benchmark::State& state) {
  const std::string text = vx::text::BytesToBase64(Payload());
  for (auto _ : state)
    benchmark::DoNotOptimize(vx::text::Base64ToBytes(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Payload().size()));
}
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond);

// The same bytes from the line-broken form, where every 77th and 78th character is skipped.
void BM_Base64DecodeLines(benchmark::State& state) {
  const vx::Bytes& bytes = Payload();
  const std::string text = vx::text::BytesToBase64Lines(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  for (auto _ : state)
    benchmark::DoNotOptimize(vx::text::Base64ToBytes(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Base64DecodeLines)->Unit(benchmark::kMillisecond);

void BM_Utf16ToUtf8(benchmark::State& state) {
  const std::u16string& text = Utf16Text();
  for (auto _ : state)
    benchmark::DoNotOptimize(vx::text::Utf16ToUtf8(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
}
BENCHMARK(BM_Utf16ToUtf8)->Unit(benchmark::kMillisecond);

void BM_Utf8ToUtf16(benchmark::State& state) {
  const std::string text = vx::text::Utf16ToUtf8(Utf16Text());
  for (auto _ : state)
    benchmark::DoNotOptimize(vx::text::Utf8ToUtf16(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8ToUtf16)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
