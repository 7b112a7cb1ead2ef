// Base64 (plain and line-broken) and percent-encoding.
#include "runtime/errors.h"
#include "runtime/text/encoding.h"

#include <gtest/gtest.h>
#include <string>

namespace vx::text {
namespace {

// Copies decoded bytes into a std::string so they can be compared directly with each case's
// C-string expectation.
std::string AsText(const Bytes& bytes) {
  return {bytes.begin(), bytes.end()};
}

// Fills size bytes with i*7+3 cut to uint8_t. Because 7 is odd, the pattern takes all 256 values
// within any 256 positions; for example, i=36 gives 255 and i=37 gives 262, which wraps to 6.
Bytes AllByteValues(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

struct Base64Case {
  const char* bytes;
  const char* base64;
};

TEST(Base64, EncodesTheRfc4648Vectors) {
  // Each case is checked both ways. Lengths 0 to 6 cover every remainder mod 3, so the output ends
  // with two, one or no '='.
  const Base64Case cases[] = {{"", ""},
                              {"f", "Zg=="},
                              {"fo", "Zm8="},
                              {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="},
                              {"fooba", "Zm9vYmE="},
                              {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(BytesToBase64(std::string_view(c.bytes)), c.base64);
    EXPECT_EQ(AsText(Base64ToBytes(c.base64)), c.bytes);
  }
}

TEST(Base64, EncodesHighBytesWithTheStandardAlphabet) {
  // 0xFB 0xFF 0xBF splits into the 6-bit values 62, 63, 62, 63, which are the alphabet's last two
  // symbols. 0xFF alone gives 63, then 48 ('w'), then two pads.
  const Bytes bytes = {0xFB, 0xFF, 0xBF};
  EXPECT_EQ(BytesToBase64(bytes), "+/+/");
  EXPECT_EQ(BytesToBase64(Bytes{0xFF}), "/w==");
}

TEST(Base64, DecodesShortGroupsOptionalPaddingAndBothAlphabets) {
  // Two characters carry 12 bits and yield one whole byte; three carry 18 bits and yield two. A
  // lone character's 6 bits make no byte.
  const Base64Case cases[] = {
      {"", "Z"},               // a lone character gives nothing
      {"f", "Zg"},             // two characters, one byte
      {"fo", "Zm8"},           // three characters, two bytes
      {"foo", "Zm9vY"},        // the lone fifth character is dropped
      {"f", "Zg=x"},           // a padded third place ends the group whatever follows
      {"f", "Zg=="},           //
      {"fo", "Zm8="},          //
      {"ff", "Zg==Zg=="},      // padded groups joined
      {"foobar", "Zm9v YmFy"}, // whitespace is skipped, also inside a group
      {"foobar", "Zm\r\n9vYm\tFy "},
      {"f", "Z g = ="},
      {"", " \r\n\t"},
      {"\xFB\xFF\xBF", "-_-_"}, // URL-safe alphabet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base64);
    EXPECT_EQ(AsText(Base64ToBytes(c.base64)), c.bytes);
  }
}

TEST(Base64, RoundTripsEverySizeAndTheUrlSafeTwin) {
  for (std::size_t size = 0; size < 300; ++size) {
    SCOPED_TRACE(size);
    const Bytes bytes = AllByteValues(size);
    std::string text = BytesToBase64(bytes);
    // The encoded length is the number of 3-byte groups, rounded up, times 4; for example, size 4
    // gives (4+2)/3*4 = 8.
    ASSERT_EQ(text.size(), (size + 2) / 3 * 4);
    EXPECT_EQ(Base64ToBytes(text), bytes);
    // Swaps '+' and '/' for '-' and '_', so the same decoder is checked against both alphabets at
    // every length.
    for (char& c : text)
      c = c == '+' ? '-' : c == '/' ? '_' : c;
    EXPECT_EQ(Base64ToBytes(text), bytes);
  }
}

TEST(Base64, RejectsCharactersOutsideTheAlphabet) {
  struct Case {
    std::string text;
    const char* message;
  };
  // Positions are 1-based. Printable characters are quoted, while other bytes, including the first
  // byte of a UTF-8 sequence, are shown in hex.
  const Case cases[] = {
      {"Zm9v!mFy", "Invalid character '!' at position 5 of base64 text"},
      {"Zm9v\x01", "Invalid character 0x01 at position 5 of base64 text"},
      {"Zm9v\xC3\xA7", "Invalid character 0xC3 at position 5 of base64 text"},
      {std::string("Zm\0v", 4), "Invalid character 0x00 at position 3 of base64 text"},
      {"Zm9v\vYmFy", "Invalid character 0x0B at position 5 of base64 text"},
      {"=m9v", "Invalid character '=' at position 1 of base64 text"}, // misplaced padding
      {"Z=9v", "Invalid character '=' at position 2 of base64 text"},
      {"Zm9v=", "Invalid character '=' at position 5 of base64 text"},
      {"Zm9vY", ""}, // control: a lone valid character is fine
      {"Zm9v!", "Invalid character '!' at position 5 of base64 text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // An empty message marks a case that must decode without throwing.
    if (*c.message == '\0') {
      EXPECT_NO_THROW(Base64ToBytes(c.text));
      continue;
    }
    // Only EConvertError is caught, so any other exception type escapes and fails the test.
    try {
      Base64ToBytes(c.text);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(Base64Lines, BreaksAfterEvery76CharactersAndAfterAFullLastLine) {
  struct Case {
    std::size_t bytes;
    std::size_t lines;     // CR LF count
    std::size_t lastChars; // characters after the last CR LF
  };
  // 76 characters hold 57 bytes, so 57 bytes fill exactly one line and still get a CR LF, leaving
  // no tail. 58 bytes add one 4-character group after the break.
  const Case cases[] = {{0, 0, 0},  {1, 0, 4},   {56, 0, 76}, {57, 1, 0},
                        {58, 1, 4}, {114, 2, 0}, {171, 3, 0}, {172, 3, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const Bytes bytes = AllByteValues(c.bytes);
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string text = BytesToBase64Lines(raw);
    std::string joined;
    std::size_t breaks = 0, start = 0;
    // Every line before a CR LF must be exactly 76 characters long; the lines are joined without
    // breaks for comparison with plain Base64.
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2) {
      EXPECT_EQ(at - start, 76u) << "line " << breaks;
      joined += text.substr(start, at - start);
      ++breaks;
    }
    joined += text.substr(start);
    EXPECT_EQ(breaks, c.lines);
    // start sits just past the last CR LF, so this counts the tail characters.
    EXPECT_EQ(text.size() - start, c.lastChars);
    EXPECT_EQ(joined, BytesToBase64(bytes));
    EXPECT_EQ(Base64ToBytes(text), bytes); // the line breaks read back as whitespace
  }
}

TEST(UrlEncode, KeepsUnreservedCharactersAndEscapesEveryOtherByte) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  // Only letters, digits and -._~!'()* pass through. Every other byte, including UTF-8 bytes,
  // becomes '%' followed by two uppercase hex digits.
  const Case cases[] = {
      {"", ""},
      {"AZaz09-._~!'()*", "AZaz09-._~!'()*"},
      {"a b", "a%20b"},
      {"/+?&=#%", "%2F%2B%3F%26%3D%23%25"},
      {"\xC3\xA7", "%C3%A7"}, // ç
      {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
      {"\x7F\x01", "%7F%01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UrlEncode(c.text), c.encoded);
  }
  // The explicit length lets the embedded NUL reach the encoder instead of ending the string.
  EXPECT_EQ(UrlEncode(std::string_view("a\0b", 3)), "a%00b");
}

TEST(AppendQueryParam, JoinsEncodedPairsWithOneAmpersand) {
  // Names and values are both encoded, so '&' or '=' inside a value cannot split a pair. '&' is
  // added only once the query already has content, and an empty value keeps its '='.
  std::string query;
  AppendQueryParam(query, "page no", "1");
  EXPECT_EQ(query, "page%20no=1");
  AppendQueryParam(query, "q", "a&b=c");
  EXPECT_EQ(query, "page%20no=1&q=a%26b%3Dc");
  AppendQueryParam(query, "empty", "");
  EXPECT_EQ(query, "page%20no=1&q=a%26b%3Dc&empty=");
}

} // namespace
} // namespace vx::text
