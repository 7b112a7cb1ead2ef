// Base64 and URL encoding. Bytes encode and decode back to themselves (plain and line-broken
// base64); any text either decodes or fails with EConvertError, and what decodes re-encodes
// to a text that decodes to the same bytes; URL encoding keeps only its safe characters and
// undoes exactly.
#include "fuzz_check.h"
#include "runtime/errors.h"
#include "runtime/text/encoding.h"

#include <cstring>
#include <string>

using namespace vx;

namespace {

// The characters URL encoding leaves unescaped are ASCII letters, digits and "-._~!'()*". The c !=
// 0 test is needed because strchr also finds the string's terminating NUL, so byte 0 would
// otherwise count as kept.
bool Kept(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         (c != 0 && std::strchr("-._~!'()*", c) != nullptr);
}

// Only upper-case digits are accepted, because 'a' to 'f' give -1. An encoder writing "%2f"
// therefore fails the escape check.
int Hex(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Undoes URL encoding and checks its form on the way. Every plain character must be kept, and
// every escape must be two upper-case digits for a byte that is not kept. For example, "a%20b"
// gives "a b".
std::string UrlDecode(std::string_view encoded) {
  std::string out;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(encoded[i]);
    if (c != '%') {
      fuzz::Check(c != 0 && Kept(c), "URL encoding keeps only safe characters", encoded);
      out += static_cast<char>(c);
      continue;
    }
    // The i + 2 < size test makes sure both digits exist, so a trailing "%4" fails the check
    // instead of being read past the end.
    fuzz::Check(i + 2 < encoded.size() && Hex(encoded[i + 1]) >= 0 && Hex(encoded[i + 2]) >= 0,
                "an escape has two upper-case digits", encoded);
    // For "%2F" this gives 2 * 16 + 15 = 47, which is '/'.
    const int byte = Hex(encoded[i + 1]) * 16 + Hex(encoded[i + 2]);
    fuzz::Check(!Kept(static_cast<unsigned char>(byte)), "safe characters are not escaped",
                encoded);
    out += static_cast<char>(byte);
    // Skips the two digits; together with the loop's ++i, the next pass starts after the escape.
    i += 2;
  }
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  const Bytes bytes(data, data + size);

  fuzz::Check(text::Base64ToBytes(text::BytesToBase64(bytes)) == bytes, "base64 round trip");
  // The line-broken form is fed the same content as text and must decode back to the raw bytes.
  fuzz::Check(text::Base64ToBytes(text::BytesToBase64Lines(input)) == bytes,
              "line-broken base64 round trip");

  // Any text is fed as base64. Only EConvertError is swallowed; any other exception leaves the
  // target.
  try {
    const Bytes decoded = text::Base64ToBytes(input);
    fuzz::Check(text::Base64ToBytes(text::BytesToBase64(decoded)) == decoded,
                "decoded base64 re-encodes", input);
  } catch (const EConvertError&) {
  }

  fuzz::Check(UrlDecode(text::UrlEncode(input)) == input, "URL encoding round trip", input);
  std::string query;
  // The input is split in two. With size 5, half is 2: the first parameter's name is input[0,2)
  // and its value input[2,5), and the second call swaps them.
  const std::size_t half = size / 2;
  text::AppendQueryParam(query, input.substr(0, half), input.substr(half));
  text::AppendQueryParam(query, input.substr(half), input.substr(0, half));
  // A raw '&' in any name or value would give a second one. So exactly one '&' shows that
  // AppendQueryParam escapes it and puts a single separator between the parameters.
  const std::size_t amp = query.find('&');
  fuzz::Check(amp != std::string::npos && query.find('&', amp + 1) == std::string::npos,
              "two query parameters are joined by one \"&\"", query);
  return 0;
}
