// Charset labels: the same table on every platform, and well-formed UTF-8 from every charset.
#include "runtime/text/charset.h"
#include "runtime/text/encoding.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace vx::text {
namespace {

using namespace std::string_literals;

constexpr const char* kReplacement = "\xEF\xBF\xBD"; // U+FFFD

constexpr const char* kSingleByteLabels[] = {
    "us-ascii",     "iso-8859-1",   "iso-8859-2",   "iso-8859-3",   "iso-8859-4",
    "iso-8859-5",   "iso-8859-6",   "iso-8859-7",   "iso-8859-8",   "iso-8859-9",
    "iso-8859-11",  "iso-8859-13",  "iso-8859-15",  "windows-1250", "windows-1251",
    "windows-1252", "windows-1253", "windows-1254", "windows-1255", "windows-1256",
    "windows-1257", "windows-1258", "ibm437",       "ibm850",       "koi8-r",
};

std::string Replacements(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += kReplacement;
  return text;
}

TEST(Charset, LabelsDecodeAlikeOnEveryPlatform) {
  struct Case {
    const char* label;
    std::string bytes;
    std::optional<std::string> text;
  };
  const std::string r = kReplacement;
  const Case cases[] = {
      // Single-byte charsets, under their spellings.
      {"windows-1254", "\xF0\xFD\xFE\xDD", "ğışİ"},
      {"CP1254", "\x80", "€"},
      {"ISO-8859-9", "a\xF0", "ağ"},
      {"iso8859-9", "a\xF0", "ağ"},
      {"iso_8859-9", "a\xF0", "ağ"},
      {"Latin5", "\xDD", "İ"},
      {"iso-8859-1", "\xE9", "é"},
      {"latin1", "\xE9", "é"},
      {"iso-8859-15", "\xA4", "€"},
      {"CP850", "\x82", "é"},
      {"ibm437", "\x82", "é"},
      {"koi8-r", "\xC1", "а"},
      {"windows-1254", "", ""},
      // A byte the charset does not define is U+FFFD, wherever it stands.
      {"us-ascii", "plain", "plain"},
      {"us-ascii", "caf\xE9", "caf" + r},
      {"US-ASCII", "\x80\x7F\xFF", r + "\x7F" + r},
      {"ascii", "\xC3\xA9", r + r},
      {"windows-1252", "\x81\x80", r + "€"},
      {"windows-1253", "\xAA", r},
      {"iso-8859-3", "\xA5", r},
      {"iso-8859-11", "\xA1\xDB", "ก" + r},
      {"iso-8859-11", "\x80", "\xC2\x80"}, // ISO 8859 has the C1 controls at 0x80 to 0x9F
      // UTF-8 under any spelling is repaired: an old five-byte sequence is five invalid bytes.
      {"UTF8", "a\xF8\x88\x80\x80\x80z", "a" + Replacements(5) + "z"},
      {"Utf-8", "\xC5\x9F\xC5", "ş" + r},
      {"utf8", "\xEF\xBB\xBF{}", "\xEF\xBB\xBF{}"},
      // UTF-16: a byte-order mark decides "UTF-16" (big-endian without one) and is read; the
      // spellings with a byte order keep it as U+FEFF.
      {"UTF-16", "\xFF\xFE\x61\x00\x1F\x01"s, "ağ"},
      {"utf-16", "\xFE\xFF\x00\x61"s, "a"},
      {"utf16", "\x00\x61\x01\x1F"s, "ağ"},
      {"utf-16le", "\xFF\xFE\x61\x00"s, "\xEF\xBB\xBF\x61"},
      {"UTF16LE", "\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
      {"utf-16be", "\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80"},
      {"utf-16le", "\x00\xD8\x61\x00"s, r + "a"}, // a lone surrogate
      {"utf-16be", "\xD8\x3D"s, r},               // a pair cut at the end
      {"utf-16le", "\x61\x00\x62"s, "a" + r},     // an odd last byte
      {"utf-16be", "", ""},
      // Anything else is unknown, iconv's options included: the label is the server's text.
      {"x-no-such-charset", "a", std::nullopt},
      {"utf-8//IGNORE", "a", std::nullopt},
      {"utf-8//TRANSLIT", "a", std::nullopt},
      {"ISO-8859-9//TRANSLIT", "a", std::nullopt},
      {"windows-1254/", "a", std::nullopt},
      {"windows-", "a", std::nullopt},
      {"windows-99999", "a", std::nullopt},
      {"iso-8859-99", "a", std::nullopt},
      {"iso-8859-", "a", std::nullopt},
      {"", "a", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(DecodeCharset(c.label, c.bytes), c.text);
  }
}

// Each byte stands alone on a line: glibc's windows-1258 joins a letter and the combining mark
// after it into one character, which Windows leaves as two.
TEST(Charset, EveryByteOfEverySingleByteCharsetIsOneCharacter) {
  std::string everyByte;
  for (int i = 0; i < 256; ++i) {
    everyByte += static_cast<char>(i);
    everyByte += '\n';
  }
  for (const char* label : kSingleByteLabels) {
    SCOPED_TRACE(label);
    const std::optional<std::string> text = DecodeCharset(label, everyByte);
    ASSERT_TRUE(text);
    EXPECT_TRUE(IsValidUtf8(*text));
    EXPECT_EQ(Utf8ToUtf16(*text).size(), everyByte.size());
    EXPECT_EQ(text->substr(0, 0x100), everyByte.substr(0, 0x100)) << "ASCII is itself";
  }
}

// Each byte is one character at the very end of a text, and an undefined byte or a closing brace
// after any byte changes nothing of what that byte gives: glibc's windows-1255 and windows-1258
// hold a letter back until they see whether a combining mark follows it.
TEST(Charset, NothingIsHeldBackAtTheEndOrBeforeAnUndefinedByte) {
  for (const char* label : kSingleByteLabels) {
    SCOPED_TRACE(label);
    std::string alone[256];
    std::string followers = "}";
    for (int byte = 0; byte < 256; ++byte) {
      alone[byte] = DecodeCharset(label, std::string(1, static_cast<char>(byte))).value();
      EXPECT_EQ(Utf8ToUtf16(alone[byte]).size(), 1u) << byte;
      if (alone[byte] == kReplacement && followers.size() == 1)
        followers += static_cast<char>(byte);
    }
    // Each byte followed by the follower, all in one text.
    for (const char follower : followers) {
      const std::string& after = alone[static_cast<unsigned char>(follower)];
      std::string bytes, text;
      for (int byte = 0; byte < 256; ++byte) {
        bytes += {static_cast<char>(byte), follower};
        text += alone[byte] + after;
      }
      EXPECT_EQ(DecodeCharset(label, bytes), text) << "each byte then " << after;
    }
  }
}

TEST(Charset, Utf8LabelsAreKnownAsUtf8) {
  for (const char* label : {"utf-8", "UTF-8", "utf8", "Utf8"})
    EXPECT_TRUE(IsUtf8Label(label)) << label;
  for (const char* label : {"", "utf-8//IGNORE", "utf-16", "us-ascii", "x"})
    EXPECT_FALSE(IsUtf8Label(label)) << label;
}

} // namespace
} // namespace vx::text
