#include "platform/charset.h"

#include <errno.h>
#include <iconv.h>

namespace vx::platform {
namespace {

// Converts what is left of the input, or with no input (in == nullptr) writes out what the
// converter holds back, and appends the result to the text. Returns whether iconv stopped at a
// byte it could not convert; errno tells which.
bool Convert(iconv_t cd, char** in, std::size_t* inLeft, std::string& out) {
  char buffer[4096];
  for (;;) {
    char* next = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = ::iconv(cd, in, inLeft, &next, &outLeft);
    out.append(buffer, static_cast<std::size_t>(next - buffer));
    if (rc != static_cast<std::size_t>(-1))
      return false;
    if (errno != E2BIG)
      return true;
  }
}

} // namespace

std::optional<std::string> DecodeCharset(const SingleByteCharset& charset, std::string_view bytes) {
  const std::string name(charset.name);
  iconv_t cd = ::iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1))
    return std::nullopt;

  // Some decoders (glibc's windows-1255 and windows-1258) hold a letter back until they see
  // whether a combining mark follows. Whatever is held is written out before a replacement
  // character, so that the text keeps its order, and at the end, so that nothing is lost.
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD
  std::string out;
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  while (Convert(cd, &in, &inLeft, out)) {
    // A byte the charset does not define: substitute it and go on.
    const std::size_t skip = errno == EILSEQ ? 1 : inLeft;
    Convert(cd, nullptr, nullptr, out);
    out += kReplacement;
    in += skip;
    inLeft -= skip;
  }
  Convert(cd, nullptr, nullptr, out);
  ::iconv_close(cd);
  return out;
}

std::string ToSystemText(std::string_view utf8) {
  return std::string(utf8);
}

} // namespace vx::platform
