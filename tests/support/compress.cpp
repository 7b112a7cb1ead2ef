#include "support/compress.h"

#include <stdexcept>
#include <zlib.h>

namespace vx::test {

std::string Compress(std::string_view text, CompressedForm form, StreamEnd end) {
  // zlib picks the wrapper by the window bits: 8..15 zlib, +16 gzip, negative raw.
  constexpr int kWindowBits = 15;
  const int windowBits = form == CompressedForm::Gzip   ? kWindowBits + 16
                         : form == CompressedForm::Zlib ? kWindowBits
                                                        : -kWindowBits;
  z_stream zs{};
  if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  // deflateBound covers a finished stream; a full flush adds at most an empty stored block.
  std::string out(deflateBound(&zs, text.size()) + 16, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const bool finish = end == StreamEnd::Finished;
  const int rc = deflate(&zs, finish ? Z_FINISH : Z_FULL_FLUSH);
  const bool done =
      finish ? rc == Z_STREAM_END : rc == Z_OK && zs.avail_in == 0 && zs.avail_out > 0;
  out.resize(zs.total_out);
  deflateEnd(&zs);
  if (!done)
    throw std::runtime_error("deflate failed");
  return out;
}

} // namespace vx::test
