// UTF-16 to UTF-8 and back, as at the boundary of the exports. The input read as UTF-16 units
// converts to UTF-8 that converts back to the same units with each lone surrogate replaced by
// U+FFFD; read as UTF-8 bytes, both UTF-16 forms agree, never write more units than bytes, and
// every prefix cut by a unit count stays within the count without splitting a character.
#include "fuzz_check.h"
#include "runtime/text/encoding.h"

#include <cstring>
#include <memory>
#include <string>

using namespace vx;

namespace {

bool IsHigh(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::u16string WithoutLoneSurrogates(std::u16string units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (IsHigh(units[i]) && i + 1 < units.size() && IsLow(units[i + 1]))
      ++i;
    else if (IsHigh(units[i]) || IsLow(units[i]))
      units[i] = u'\uFFFD';
  }
  return units;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  std::u16string units(size / 2, u'\0');
  std::memcpy(units.data(), data, units.size() * 2);
  const std::string utf8 = text::Utf16ToUtf8(units);
  fuzz::Check(text::Utf8ToUtf16(utf8) == WithoutLoneSurrogates(units),
              "UTF-16 comes back with lone surrogates replaced", utf8);

  const std::string_view bytes = fuzz::AsText(data, size);
  const std::u16string fromBytes = text::Utf8ToUtf16(bytes);
  // Exactly as much room as the contract promises, so that ASan sees any write past it.
  const std::unique_ptr<char16_t[]> out(new char16_t[size == 0 ? 1 : size]);
  const std::size_t written = text::Utf8ToUtf16(bytes, out.get());
  fuzz::Check(written <= size && std::u16string(out.get(), written) == fromBytes,
              "both UTF-8 to UTF-16 forms agree");
  fuzz::Check(text::Utf8ToUtf16(text::Utf16ToUtf8(fromBytes)) == fromBytes,
              "converted UTF-8 is valid");

  const std::size_t maxUnits = size == 0 ? 0 : data[0] % (fromBytes.size() + 2);
  const std::string_view prefix = text::Utf8PrefixByUtf16Units(bytes, maxUnits);
  fuzz::Check(prefix.data() == bytes.data() && prefix.size() <= bytes.size(),
              "the prefix starts the text");
  const std::u16string prefixUnits = text::Utf8ToUtf16(prefix);
  fuzz::Check(prefixUnits.size() <= maxUnits, "the prefix holds at most the units asked");
  fuzz::Check(fromBytes.compare(0, prefixUnits.size(), prefixUnits) == 0,
              "the prefix ends between characters");
  return 0;
}
