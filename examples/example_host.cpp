// A small host program: logs in, runs one command and prints what the library answers.
//
//   vornexa_example_host [--test] [user [password [method [jsonParams]]]]
//
// User and password default to VORNEXA_USER and VORNEXA_PASSWORD; the method defaults to
// "General_GetBankList" with the parameters "{}". The endpoint comes from VORNEXA_PRODUCTION_URL
// (or VORNEXA_TEST_URL with --test).
#include "vornexa/vornexa_api.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The host's own text conversions; the library speaks NUL-terminated UTF-16.
std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const int extra = byte < 0x80 ? 0 : byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += extra + 1;
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

std::string ToUtf8(const char16_t* text) {
  std::string out;
  for (; *text != 0; ++text) {
    char32_t code = *text;
    if (code >= 0xD800 && code < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (*++text - 0xDC00);
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// Prints a text returned by the library and hands it back to the library.
void PrintAndFree(const char* label, VornexaChar* text) {
  std::printf("%s: %s\n", label, text ? ToUtf8(text).c_str() : "(null)");
  VornexaFreeMemory(text);
}

const char* Argument(int argc, char** argv, int index, const char* environment,
                     const char* fallback) {
  if (index < argc)
    return argv[index];
  const char* value = environment ? std::getenv(environment) : nullptr;
  return value ? value : fallback;
}

} // namespace

int main(int argc, char** argv) {
  int first = 1;
  const unsigned char isTest = argc > 1 && std::strcmp(argv[1], "--test") == 0;
  if (isTest)
    ++first;
  const std::u16string user = ToUtf16(Argument(argc, argv, first, "VORNEXA_USER", ""));
  const std::u16string password = ToUtf16(Argument(argc, argv, first + 1, "VORNEXA_PASSWORD", ""));
  const std::u16string method =
      ToUtf16(Argument(argc, argv, first + 2, nullptr, "General_GetBankList"));
  const std::u16string params = ToUtf16(Argument(argc, argv, first + 3, nullptr, "{}"));

  VornexaChar* token = VornexaLogin(user.c_str(), password.c_str(), isTest);
  if (token == nullptr) {
    std::fprintf(stderr, "login failed\n");
    return 1;
  }
  std::printf("access token: %s\n", ToUtf8(token).c_str());
  PrintAndFree("reply", VornexaApiCall(method.c_str(), token, params.c_str(), isTest));
  VornexaFreeMemory(token);
  return 0;
}
