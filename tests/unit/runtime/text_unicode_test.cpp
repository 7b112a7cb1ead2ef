// UTF-16 <-> UTF-8 at the C boundary and the UTF-16 length cut of UTF-8 texts.
#include "runtime/text/encoding.h"

#include <gtest/gtest.h>
#include <string>

namespace vx::text {
namespace {

constexpr char kFffd[] = "\xEF\xBF\xBD";

TEST(Utf16ToUtf8, EncodesPairsAndReplacesLoneSurrogates) {
  struct Case {
    std::u16string utf16;
    std::string utf8;
  };
  const Case cases[] = {
      {u"", ""},
      {u"plain ascii text, long enough for blocks", "plain ascii text, long enough for blocks"},
      {u"\u00E7\u011F", "\xC3\xA7\xC4\x9F"},
      {u"\u20AC\uFFFF", "\xE2\x82\xAC\xEF\xBF\xBF"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"abc\U0001F600defg", "abc\xF0\x9F\x98\x80"
                             "defg"},               // a pair across an ASCII block edge
      {std::u16string(1, char16_t(0xD83D)), kFffd}, // high alone at the end
      {std::u16string{char16_t(0xD83D), u'a', u'b', u'c', u'd'}, std::string(kFffd) + "abcd"},
      {std::u16string{u'a', char16_t(0xDE00)}, std::string("a") + kFffd}, // low alone
      {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, std::string(kFffd) + kFffd},
      {std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
       std::string(kFffd) + "\xF0\x9F\x98\x80"},
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(Utf8ToUtf16, ReplacesEachMaximalIllFormedSubpart) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const std::u16string r(1, u'\uFFFD');
  const Case cases[] = {
      {"", u""},
      {"ascii block and tail", u"ascii block and tail"},
      {"\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E7\u20AC\U0001F600"},
      {"\x80", r}, // stray continuation
      {"\xC3", r}, // cut short at the end
      {"\xE2\x82"
       "A",
       r + u"A"}, // cut short before ASCII: one replacement
      {"\xF0\x9F\x98"
       "abcdefgh",
       r + u"abcdefgh"},
      {"\xC0\x80", r + r}, // overlong forms
      {"\xE0\x80\x80", r + r + r},
      {"\xF0\x8F\xBF\xBF", r + r + r + r},
      {"\xED\xA0\x80", r + r + r},         // encoded surrogate
      {"\xF4\x90\x80\x80", r + r + r + r}, // beyond U+10FFFF
      {"\xF5\xFE\xFF", r + r + r},
      {"\xEF\xBF\xBD", r}, // a real U+FFFD passes
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
  }
}

TEST(Utf16Utf8, RoundTripsEveryScalarValue) {
  std::u16string utf16;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF)
      continue;
    if (cp < 0x10000) {
      utf16 += static_cast<char16_t>(cp);
    } else {
      utf16 += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  const std::string utf8 = Utf16ToUtf8(utf16);
  EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
  EXPECT_EQ(Utf8PrefixByUtf16Units(utf8, utf16.size()).size(), utf8.size());
}

TEST(Utf8PrefixByUtf16Units, CutsBetweenCharactersAndNeverInsideAPair) {
  struct Case {
    std::string text;
    std::size_t maxUnits;
    std::string prefix;
  };
  const std::string emoji = "\xF0\x9F\x98\x80"; // two UTF-16 units
  const Case cases[] = {
      {"", 5, ""},
      {"abc", 0, ""},
      {"abc", 2, "ab"},
      {"abc", 3, "abc"},
      {"abc", 512, "abc"},
      {"\xC3\xA7\xC3\xA7", 1, "\xC3\xA7"}, // whole two-byte characters
      {"a" + emoji + "b", 1, "a"},
      {"a" + emoji + "b", 2, "a"}, // the pair does not fit
      {"a" + emoji + "b", 3, "a" + emoji},
      {"a\xE2\x82"
       "b",
       2, "a\xE2\x82"}, // an ill-formed run counts as one unit
      {"a\xE2\x82"
       "b",
       1, "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text) + " max " + std::to_string(c.maxUnits));
    EXPECT_EQ(Utf8PrefixByUtf16Units(c.text, c.maxUnits), c.prefix);
  }
}

TEST(Utf8PrefixByUtf16Units, MatchesTheConversionOfTheCut) {
  // 512 units over a body whose emoji straddle the limit on alternate offsets.
  std::string body;
  for (int i = 0; i < 600; ++i)
    body += i % 3 == 0 ? "\xF0\x9F\x98\x80" : "x";
  for (std::size_t limit : {511u, 512u, 513u}) {
    SCOPED_TRACE(limit);
    const std::u16string cut = Utf8ToUtf16(Utf8PrefixByUtf16Units(body, limit));
    const std::u16string whole = Utf8ToUtf16(body);
    EXPECT_LE(cut.size(), limit);
    EXPECT_GE(cut.size() + 1, std::min<std::size_t>(limit, whole.size()));
    EXPECT_EQ(whole.compare(0, cut.size(), cut), 0);
  }
}

} // namespace
} // namespace vx::text
