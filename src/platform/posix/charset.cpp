#include "platform/charset.h"

#include <errno.h>
#include <iconv.h>

namespace vx::platform {

std::optional<std::string> DecodeCharset(const SingleByteCharset& charset, std::string_view bytes) {
  const std::string name(charset.name);
  iconv_t cd = ::iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1))
    return std::nullopt;

  constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD
  std::string out;
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* next = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = ::iconv(cd, &in, &inLeft, &next, &outLeft);
    out.append(buffer, static_cast<std::size_t>(next - buffer));
    if (rc != static_cast<std::size_t>(-1) || errno == E2BIG)
      continue;
    // A byte the charset does not define: substitute it and go on.
    out += kReplacement;
    const std::size_t skip = errno == EILSEQ ? 1 : inLeft;
    in += skip;
    inLeft -= skip;
  }
  ::iconv_close(cd);
  return out;
}

std::string ToSystemText(std::string_view utf8) {
  return std::string(utf8);
}

} // namespace vx::platform
