#pragma once
// Pieces of UTF-8 text, valid and not, for tests that join them at every place against the 16-byte
// blocks that the text scans read: characters of one to four bytes, sequences cut short (also at
// the end), bytes that never occur, an encoded surrogate, an overlong form, a code point above
// U+10FFFF, the bytes a JSON string escapes, and a run long enough to fill a block.
#include <string>
#include <vector>

namespace vx::test {

inline const std::vector<std::string>& TrickyUtf8Pieces() {
  static const std::vector<std::string> pieces = {"",
                                                  "a",
                                                  "\"",
                                                  "\\",
                                                  "\n",
                                                  "\x01",
                                                  "\x1f",
                                                  "\x7f",
                                                  "Ç",
                                                  "€",
                                                  "😀",
                                                  "\xF0\x9F\x98",
                                                  "\xC3",
                                                  "\xFF",
                                                  "\xED\xA0\x80",
                                                  "\xE0\x80\x80",
                                                  "\xF4\x90\x80\x80",
                                                  "q\"Ğ",
                                                  "\\\xE2\x82\xAC",
                                                  "x\xF0",
                                                  "\xF0\"",
                                                  "ab\tcd",
                                                  R"(<x a="1" b="\2" c=""/>)",
                                                  std::string(20, 'x')};
  return pieces;
}

} // namespace vx::test
