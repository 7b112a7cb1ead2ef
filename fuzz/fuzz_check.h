#pragma once
// What the fuzz targets share: a failed property prints what broke and aborts, so libFuzzer
// keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vx::fuzz {

[[noreturn]] inline void Fail(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "property failed: %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void Check(bool condition, std::string_view what, std::string_view detail = {}) {
  if (!condition)
    Fail(what, detail);
}

inline std::string_view AsText(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

} // namespace vx::fuzz
