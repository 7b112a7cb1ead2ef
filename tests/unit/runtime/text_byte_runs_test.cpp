/*
 * Checks the byte scanners RunEnd, ForEachStop, WidenRun and OddQuoteCount, and also Utf16Length,
 * against answers the test works out for itself. Each scanner takes a pointer range and a stop
 * class. RunEnd must return the first stopping byte or end, ForEachStop must report every stop in
 * order, and WidenRun must also copy the bytes before the stop into UTF-16 units and move its
 * output pointer along. Buffers are allocated at exactly the tested length, so AddressSanitizer
 * turns any read beyond the range into a failure.
 */
#include "runtime/text/byte_runs.h"
#include "runtime/text/encoding.h"
#include "support/utf8_pieces.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vx::text::runs {
namespace {

// Reference predicate for the bytes a JSON string may not hold unescaped: controls below 0x20, the
// quote and the backslash. Expected results come from it, not from the code under test.
bool IsJsonEscape(unsigned char byte) {
  return byte < 0x20 || byte == '"' || byte == '\\';
}

// Every length up to three blocks of sixteen, a stopping byte (or none) at every place, in a
// block of exactly that length, so a scan that reads past its end fails under AddressSanitizer.
// Bytes next to the stops in value (0x20, '!', '[', ']', 0x7F) must not stop a run.
TEST(ByteRuns, FindEveryStopAtEveryPlaceWithoutReadingPastTheEnd) {
  const unsigned char fillers[] = {'a', 0x20, '!', '[', ']', 0x7F};
  const unsigned char escapes[] = {0x00, 0x1F, '"', '\\'};
  const unsigned char nonAscii[] = {0x80, 0xC3, 0xFF};
  for (std::size_t length = 0; length <= 48; ++length) {
    // at goes one past the last index: at == length places no stop, so every scan must reach end.
    for (std::size_t at = 0; at <= length; ++at) {
      for (const unsigned char filler : fillers) {
        for (const unsigned char stop : {escapes[0], escapes[1], escapes[2], escapes[3],
                                         nonAscii[0], nonAscii[1], nonAscii[2]}) {
          // Heap storage of exactly length bytes puts the first unreadable byte right at end,
          // which any wide read would touch.
          const auto block = std::make_unique<char[]>(length);
          for (std::size_t i = 0; i < length; ++i)
            block[i] = static_cast<char>(i == at ? stop : filler);
          const char* begin = block.get();
          const char* end = begin + length;
          SCOPED_TRACE(testing::Message() << "length " << length << ", stop " << int(stop) << " at "
                                          << at << ", filler " << int(filler));

          const bool escapeHere = at < length && IsJsonEscape(stop);
          const bool nonAsciiHere = at < length && stop >= 0x80;
          EXPECT_EQ(RunEnd<Stop::JsonEscape>(begin, end), escapeHere ? begin + at : end);
          EXPECT_EQ(RunEnd<Stop::NonAscii>(begin, end), nonAsciiHere ? begin + at : end);
          // This class leaves out the quote, so a block whose stop is '"' runs to end here while
          // the JSON scan stops at it.
          const bool controlOrBackslashHere = at < length && (stop < 0x20 || stop == '\\');
          EXPECT_EQ(RunEnd<Stop::ControlOrBackslash>(begin, end),
                    controlOrBackslashHere ? begin + at : end);

          std::vector<const char*> seen;
          // With a single stop placed, the callback must fire once at that byte, or never.
          ForEachStop<Stop::JsonEscape>(begin, end, [&](const char* p) { seen.push_back(p); });
          EXPECT_EQ(seen,
                    escapeHere ? std::vector<const char*>{begin + at} : std::vector<const char*>{});

          const bool eitherHere = escapeHere || nonAsciiHere;
          EXPECT_EQ(RunEnd<Stop::JsonEscapeOrNonAscii>(begin, end), eitherHere ? begin + at : end);

          std::u16string wide(length, u'\0');
          char16_t* out = wide.data();
          // Called without a stop class, WidenRun halts only at non-ASCII bytes, so escapes are
          // widened too; length 10 with 0x80 at 4 returns begin + 4 and moves out by 4 units.
          EXPECT_EQ(WidenRun(begin, end, out), nonAsciiHere ? begin + at : end);
          const std::size_t widened = static_cast<std::size_t>(out - wide.data());
          ASSERT_EQ(widened, nonAsciiHere ? at : length);
          for (std::size_t i = 0; i < widened; ++i)
            EXPECT_EQ(wide[i], static_cast<unsigned char>(begin[i]));
          out = wide.data();
          EXPECT_EQ(WidenRun<Stop::JsonEscapeOrNonAscii>(begin, end, out),
                    eitherHere ? begin + at : end);
          EXPECT_EQ(out - wide.data(), eitherHere ? static_cast<std::ptrdiff_t>(at)
                                                  : static_cast<std::ptrdiff_t>(length));
        }
      }
    }
  }
}

TEST(ByteRuns, VisitsManyStopsInOrder) {
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += i % 3 == 0 ? "<a href=\\\"x\\\">" : "\"\n\\plain";
  std::vector<std::size_t> expected;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsJsonEscape(static_cast<unsigned char>(text[i])))
      expected.push_back(i);
  }
  std::vector<std::size_t> seen;
  ForEachStop<Stop::JsonEscape>(text.data(), text.data() + text.size(),
                                [&](const char* p) { seen.push_back(p - text.data()); });
  EXPECT_EQ(seen, expected);
}

// Every range of a block of every length up to three blocks of sixteen, the block ending where
// the range may read to, so that a read past it fails under AddressSanitizer.
TEST(ByteRuns, OddQuoteCountOfEveryRange) {
  for (std::size_t length = 0; length <= 48; ++length) {
    const auto block = std::make_unique<char[]>(length);
    for (std::size_t i = 0; i < length; ++i)
      block[i] = i % 3 == 0 || i % 7 == 0 ? '"' : '!' + static_cast<char>(i % 2);
    const char* const bufferEnd = block.get() + length;
    for (const char* from = block.get(); from <= bufferEnd; ++from) {
      for (const char* to = from; to <= bufferEnd; ++to) {
        SCOPED_TRACE(testing::Message() << "length " << length << ", [" << from - block.get()
                                        << ", " << to - block.get() << ")");
        const bool odd = std::count(from, to, '"') % 2 != 0;
        // The third argument bounds reading: bufferEnd allows looking past to, while to forbids
        // it, and the parity must come out the same either way.
        EXPECT_EQ(OddQuoteCount(from, to, bufferEnd), odd);
        EXPECT_EQ(OddQuoteCount(from, to, to), odd);
      }
    }
  }
}

TEST(Utf16Length, CountsTheUnitsOfTheConversion) {
  const auto& pieces = test::TrickyUtf8Pieces();
  for (const std::string& first : pieces) {
    for (const std::string& second : pieces) {
      // Every ordered triple of pieces is joined, so each piece is checked at the start, middle
      // and end and next to every other.
      for (const std::string& third : pieces) {
        const std::string text = first + second + third;
        EXPECT_EQ(Utf16Length(text), Utf8ToUtf16(text).size()) << text;
      }
    }
  }
  EXPECT_EQ(Utf16Length(""), 0u);
}

} // namespace
} // namespace vx::text::runs
