// Single-byte charsets through the Windows code pages. Each byte is looked up on its own, so that
// a byte the code page does not define can become U+FFFD, as iconv makes it on Linux, where
// MultiByteToWideChar would put a placeholder or a look-alike.
#include "platform/charset.h"

#include "platform/windows/code_page.h"
#include "platform/windows/wide_text.h"

#include <array>

namespace vx::platform {
namespace {

constexpr wchar_t kReplacement = L'\xFFFD';

bool IsControlC1(unsigned c) {
  return c >= 0x80 && c <= 0x9F;
}

// The character a byte of the code page stands for, or U+FFFD when the code page does not define
// it. A character that does not map back to the same byte is a best-fit look-alike ("us-ascii"
// reads E9 as "i"), one in the Private Use Area is Windows' placeholder for an undefined byte, and
// a C1 control is what Windows' own code pages pass undefined bytes 0x80 to 0x9F through as.
wchar_t CharacterOf(UINT codePage, unsigned byte) {
  const char in = static_cast<char>(byte);
  wchar_t c = 0;
  if (::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &in, 1, &c, 1) != 1)
    return kReplacement;
  char back = 0;
  BOOL usedDefault = FALSE;
  if (::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &c, 1, &back, 1, nullptr,
                            &usedDefault) != 1 ||
      usedDefault || back != in) {
    return kReplacement;
  }
  const unsigned code = static_cast<unsigned>(c);
  if ((code >= 0xE000 && code <= 0xF8FF) || IsControlC1(code))
    return kReplacement;
  return c;
}

// What each byte of the charset stands for; std::nullopt when the system has no such single-byte
// code page.
std::optional<std::array<wchar_t, 256>> ByteTable(const SingleByteCharset& charset) {
  CPINFO info{};
  if (!::GetCPInfo(charset.codePage, &info) || info.MaxCharSize != 1)
    return std::nullopt;
  // Every part of ISO 8859 has the C1 controls at 0x80 to 0x9F, whatever the code page that
  // stands in for it has there (Thai code page 874, for ISO-8859-11, has "€" at 0x80).
  const bool iso8859 = charset.name.starts_with("ISO-8859-");
  std::array<wchar_t, 256> table{};
  for (unsigned byte = 0; byte < table.size(); ++byte) {
    table[byte] = iso8859 && IsControlC1(byte) ? static_cast<wchar_t>(byte)
                                               : CharacterOf(charset.codePage, byte);
  }
  return table;
}

} // namespace

std::optional<std::string> DecodeCharset(const SingleByteCharset& charset, std::string_view bytes) {
  const auto table = ByteTable(charset);
  if (!table)
    return std::nullopt;
  std::wstring wide(bytes.size(), L'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    wide[i] = (*table)[static_cast<unsigned char>(bytes[i])];
  return Narrow(wide);
}

DWORD ToCodePageFlags(UINT codePage) {
  switch (codePage) {
  case 42:    // Symbol
  case 54936: // GB18030
  case 65000: // UTF-7
  case 65001: // UTF-8
    return 0;
  default:
    const bool iso2022 = codePage >= 50220 && codePage <= 50229;
    const bool iscii = codePage >= 57002 && codePage <= 57011;
    return iso2022 || iscii ? 0 : WC_NO_BEST_FIT_CHARS;
  }
}

std::string ToSystemText(std::string_view utf8) {
  const std::wstring wide = Widen(utf8);
  if (wide.empty())
    return {};
  const int size = static_cast<int>(wide.size());
  const UINT codePage = ::GetACP();
  const DWORD flags = ToCodePageFlags(codePage);
  const int length =
      ::WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0)
    return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

} // namespace vx::platform
