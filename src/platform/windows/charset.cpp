// Charsets through the Windows code pages: the IANA name is mapped to its code page number and
// the bytes go through MultiByteToWideChar, which puts U+FFFD for bytes the code page lacks.
#include "platform/charset.h"

#include "platform/windows/wide_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <windows.h>

namespace vx::platform {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The number after prefix, when name is prefix followed by digits only.
std::optional<unsigned> NumberAfter(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() == prefix.size())
    return std::nullopt;
  unsigned number = 0;
  const char* end = name.data() + name.size();
  const auto [ptr, ec] = std::from_chars(name.data() + prefix.size(), end, number);
  if (ec != std::errc{} || ptr != end)
    return std::nullopt;
  return number;
}

struct TNamedCodePage {
  std::string_view name;
  unsigned codePage;
};

// Names whose code page number is not written in them.
constexpr std::array kNamedCodePages{
    TNamedCodePage{"us-ascii", 20127},
    TNamedCodePage{"ascii", 20127},
    TNamedCodePage{"latin1", 28591},
    TNamedCodePage{"koi8-r", 20866},
    TNamedCodePage{"koi8-u", 21866},
    TNamedCodePage{"shift_jis", 932},
    TNamedCodePage{"windows-31j", 932},
    TNamedCodePage{"euc-jp", 20932},
    TNamedCodePage{"iso-2022-jp", 50220},
    TNamedCodePage{"gb2312", 936},
    TNamedCodePage{"gbk", 936},
    TNamedCodePage{"gb18030", 54936},
    TNamedCodePage{"big5", 950},
    TNamedCodePage{"euc-kr", 949},
    TNamedCodePage{"ks_c_5601-1987", 949},
    TNamedCodePage{"utf-8", CP_UTF8},
};

std::optional<unsigned> CodePageOf(std::string_view charset) {
  const std::string name = Lower(charset);
  for (const auto& row : kNamedCodePages) {
    if (row.name == name)
      return row.codePage;
  }
  // ISO-8859-n is code page 28590 + n; windows-n, cpn and ibmn are code page n.
  if (const auto part = NumberAfter(name, "iso-8859-"); part && *part >= 1 && *part <= 15)
    return 28590 + *part;
  for (const std::string_view prefix : {"windows-", "cp", "ibm"}) {
    if (const auto number = NumberAfter(name, prefix))
      return number;
  }
  return std::nullopt;
}

} // namespace

std::optional<std::string> DecodeCharset(std::string_view charset, std::string_view bytes) {
  const std::optional<unsigned> codePage = CodePageOf(charset);
  if (!codePage || !::IsValidCodePage(*codePage))
    return std::nullopt;
  if (bytes.empty())
    return std::string();
  const int size = static_cast<int>(bytes.size());
  const int length = ::MultiByteToWideChar(*codePage, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0)
    return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(*codePage, 0, bytes.data(), size, wide.data(), length);
  return Narrow(wide);
}

std::string ToSystemText(std::string_view utf8) {
  const std::wstring wide = Widen(utf8);
  if (wide.empty())
    return {};
  const int size = static_cast<int>(wide.size());
  // No best-fit mapping: a character the code page lacks becomes its substitute character, not a
  // look-alike ("ğ" is not written as "g").
  constexpr DWORD kFlags = WC_NO_BEST_FIT_CHARS;
  const int length =
      ::WideCharToMultiByte(CP_ACP, kFlags, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_ACP, kFlags, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

} // namespace vx::platform
