#pragma once
// The peer the record benches are set beside: RapidJSON parsing the text into its Document and
// writing it back, as a plain program would.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>

namespace vx::bench {

// Runs the peer's loop; the caller sets the throughput, as for its own benchmark.
inline void RapidJsonParseWrite(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    benchmark::DoNotOptimize(buffer.GetString());
  }
}

} // namespace vx::bench
