// Response decoding: Content-Encoding (gzip, deflate, others) and the charset of Content-Type
// over a fuzzed body. The first byte picks the headers; its top bit compresses the body first,
// which must then inflate back to exactly the body. Failures are EConvertError only.
#include "fuzz_check.h"
#include "runtime/errors.h"
#include "runtime/http/http_rest.h"

#include <string>
#include <zlib.h>

using namespace vx;

namespace {

// The list mixes the exact spellings with case and space variants, a list of codings and
// unsupported ones; only the exact "gzip" and "deflate" ever get a compressed body.
constexpr const char* kEncodings[] = {"",          "gzip",          "deflate", "GZIP",
                                      " Deflate ", "gzip, deflate", "br",      "identity"};
// The types include quoted, empty, unterminated and unknown charsets and stray separators.
constexpr const char* kContentTypes[] = {"",
                                         "application/json",
                                         "application/json; charset=utf-8",
                                         "application/json;charset=\"UTF-8\"",
                                         "text/plain; charset=iso-8859-9",
                                         "text/plain; charset=windows-1254",
                                         "text/plain; charset=utf-16le",
                                         "text/plain; charset=x-unknown-charset",
                                         "text/plain; charset=",
                                         "text/plain; charset=\"",
                                         "; ; charset = koi8-r ;",
                                         "text/plain; charset=utf-32",
                                         "text/plain; charset=windows-1258",
                                         "text/plain; charset=windows-1255"};

// Per zlib, windowBits 31 (15 + 16) writes a gzip wrapper and 15 a zlib wrapper.
Bytes Compress(const Bytes& body, int windowBits) {
  z_stream zs{};
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // deflateBound is the worst-case output size, and the extra room lets a single Z_FINISH call
  // finish the stream.
  Bytes out(deflateBound(&zs, body.size()) + 32);
  zs.next_in = const_cast<Bytef*>(body.data());
  zs.avail_in = static_cast<uInt>(body.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  fuzz::Check(deflate(&zs, Z_FINISH) == Z_STREAM_END, "test compression");
  // total_out is the compressed length.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 2)
    return 0;
  const std::string encoding = kEncodings[data[0] % std::size(kEncodings)];
  const std::string contentType = kContentTypes[data[1] % std::size(kContentTypes)];
  // Other spellings send the raw body under their header, which may then fail to decode.
  const bool compress = (data[0] & 0x80) != 0 && (encoding == "gzip" || encoding == "deflate");
  Bytes body(data + 2, data + size);
  platform::HttpResponse answer;
  answer.status = 200;
  if (!encoding.empty())
    answer.headers.emplace_back("Content-Encoding", encoding);
  if (!contentType.empty())
    answer.headers.emplace_back("Content-Type", contentType);
  const Bytes sent = compress ? Compress(body, encoding == "gzip" ? 31 : 15) : body;
  answer.body.assign(sent.begin(), sent.end());
  // The copy is taken before answer is moved, for the second response built below.
  platform::HttpResponse twin = answer;

  THttpRestResponse response(std::move(answer), nullptr);
  try {
    const Bytes& bytes = response.ContentAsBytes();
    if (compress)
      fuzz::Check(bytes == body, "compressed body inflates back to itself");
  } catch (const EConvertError&) {
    // A decoding failure is allowed only when this test did not compress the body itself.
    fuzz::Check(!compress, "a well-formed compressed body inflates");
    return 0;
  }
  std::string text;
  try {
    // A charset that cannot be converted throws EConvertError, and the input then ends without
    // comparing texts.
    text = response.ContentAsString();
  } catch (const EConvertError&) {
    return 0;
  }
  // The text an answer is read from is taken out of the response instead: the same text.
  THttpRestResponse taken(std::move(twin), nullptr);
  fuzz::Check(taken.TakeContentAsString() == text, "the taken text is the decoded text");
  return 0;
}
