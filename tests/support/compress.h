#pragma once
// Compressed bodies for tests, made with zlib at its best level: the forms a server may send
// under "Content-Encoding", and raw deflate blocks for building streams by hand.
#include <string>
#include <string_view>

namespace vx::test {

enum class CompressedForm {
  Gzip,       // RFC 1952: gzip header, deflate data, CRC-32 and length trailer
  Zlib,       // RFC 1950: what "Content-Encoding: deflate" means
  RawDeflate, // RFC 1951 alone, without header or trailer
};

enum class StreamEnd {
  Finished, // the last block is marked final and the trailer follows
  // A full flush instead of an end: no final block, no trailer, and the output stops on a byte
  // boundary with the history dropped, so copies of raw output can be appended to each other.
  Open,
};

// text compressed into form. Throws std::runtime_error when zlib fails.
std::string Compress(std::string_view text, CompressedForm form,
                     StreamEnd end = StreamEnd::Finished);

} // namespace vx::test
