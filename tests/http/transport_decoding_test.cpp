// Response decoding: inflating compressed bodies and decoding charsets, over real exchanges.
#include "runtime/errors.h"
#include "runtime/http/http_rest.h"
#include "support/compress.h"
#include "support/loopback_server.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vx {
namespace {

using test::LoopbackServer;
using test::Reply;

class Decoding : public testing::Test {
protected:
  // Answers one GET with reply and returns the response.
  std::shared_ptr<IRestResponse> Fetch(Reply reply) {
    server_.Route("/x", std::move(reply));
    auto request = std::make_shared<THttpRestRequest>();
    request->SetUrl(server_.Url("/x"));
    request->SetMethod("GET");
    return request->Execute();
  }

  LoopbackServer server_;
};

std::string AsString(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Text well above the 64 KiB read chunk, with multi-byte UTF-8 letters.
std::string LargeText() {
  std::string text;
  for (int i = 0; text.size() < 200'000; ++i)
    text += "satır " + std::to_string(i) + " şğıİ\n";
  return text;
}

TEST_F(Decoding, GzipAndDeflateInAnyLetterCaseAreInflated) {
  const std::string plain = LargeText();
  for (const char* encoding : {"gzip", "GZIP", "Gzip", "deflate", "DEFLATE", "DeFlate"}) {
    SCOPED_TRACE(encoding);
    const auto response = Fetch(Reply::Compressed(encoding, plain));
    EXPECT_EQ(response->ContentAsString(), plain);
  }
}

TEST_F(Decoding, OtherEncodingsAndListsAreLeftAsReceived) {
  const std::string gzip = test::Compress("{}", test::CompressedForm::Gzip);
  for (const char* encoding : {"gzip, identity", "deflate,gzip", "br", "identity", "x-gzip"}) {
    SCOPED_TRACE(encoding);
    Reply reply;
    reply.body = gzip;
    const auto response = Fetch(reply.WithHeader("Content-Encoding", encoding));
    EXPECT_EQ(AsString(response->ContentAsBytes()), gzip);
  }
}

TEST_F(Decoding, CorruptCompressedBodyIsAClearError) {
  const std::string gzip = test::Compress(LargeText(), test::CompressedForm::Gzip);
  const struct {
    const char* encoding;
    std::string body;
  } cases[] = {
      {"gzip", gzip.substr(0, gzip.size() / 2)}, // truncated
      {"gzip", "not compressed at all"},
      {"gzip", test::Compress("{}", test::CompressedForm::Zlib)}, // the other format
      {"deflate", gzip},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    Reply reply;
    reply.body = c.body;
    const auto response = Fetch(reply.WithHeader("Content-Encoding", c.encoding));
    EXPECT_THROW(response->ContentAsBytes(), EConvertError);
  }
}

TEST_F(Decoding, BytesAreReadCompletelyAndOnce) {
  std::string body(300'000, '\0');
  for (std::size_t i = 0; i < body.size(); ++i)
    body[i] = static_cast<char>(i * 7919 % 251);
  Reply reply;
  reply.body = body;
  const auto response = Fetch(reply);
  const Bytes& first = response->ContentAsBytes();
  EXPECT_EQ(AsString(first), body);
  EXPECT_EQ(&response->ContentAsBytes(), &first);
}

// Also when the body is labelled compressed: there is nothing to inflate.
TEST_F(Decoding, EmptyBodyGivesEmptyTextAndBytes) {
  for (const char* encoding : {"", "gzip", "deflate", "GZIP"}) {
    SCOPED_TRACE(encoding);
    auto reply = Reply::Json("");
    if (*encoding != '\0')
      reply.WithHeader("Content-Encoding", encoding);
    const auto response = Fetch(std::move(reply));
    EXPECT_EQ(response->ContentAsString(), "");
    EXPECT_TRUE(response->ContentAsBytes().empty());
  }
}

TEST_F(Decoding, CharsetDecidesTheText) {
  const struct {
    const char* contentType;
    std::string body;
    std::string text;
  } cases[] = {
      {"application/json; charset=ISO-8859-9", "\xFE\xF0\xFD\xDD \xDE\xD0\xE7\xF6\xFC",
       "şğıİ ŞĞçöü"},
      {"text/plain;charset=\"windows-1254\"", "\x80 \xFE\xF0\xFD\xDD", "€ şğıİ"},
      {"application/json; Charset=UTF-8", "\xC5\x9F\xC4\x9F", "şğ"},
      {"application/json", "\xC5\x9F", "ş"},
      {"", "\xEF\xBB\xBF{}", "\xEF\xBB\xBF{}"}, // a BOM stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contentType);
    Reply reply;
    reply.body = c.body;
    if (*c.contentType != '\0')
      reply.WithHeader("Content-Type", c.contentType);
    EXPECT_EQ(Fetch(reply)->ContentAsString(), c.text);
  }
}

// The text an answer is read from is taken out of the response, not copied; it must be the text
// ContentAsString gives, repaired, decoded or inflated as that is.
TEST_F(Decoding, TakenTextIsTheDecodedText) {
  const struct {
    const char* contentType;
    const char* encoding;
    std::string body;
    std::string text;
  } cases[] = {
      {"application/json", "", R"({"a":"şğ"})", R"({"a":"şğ"})"},
      {"application/json", "", "{\"a\":\"\xF0\"}", "{\"a\":\"\xEF\xBF\xBD\"}"},
      {"application/json", "", "\xC5", "\xEF\xBF\xBD"},
      {"text/plain; charset=windows-1254", "", "\x80 \xFE", "€ ş"},
      {"application/json", "gzip", LargeText(), LargeText()},
      {"application/json", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    Reply reply = *c.encoding ? Reply::Compressed(c.encoding, c.body) : Reply::Json(c.body);
    reply.headers.erase(std::remove_if(reply.headers.begin(), reply.headers.end(),
                                       [](const auto& h) { return h.first == "Content-Type"; }),
                        reply.headers.end());
    reply.WithHeader("Content-Type", c.contentType);
    const auto response = Fetch(reply);
    EXPECT_EQ(response->TakeContentAsString(), c.text);
  }
}

TEST_F(Decoding, CompressedBodyInAnotherCharset) {
  const auto response = Fetch(Reply::Compressed("gzip", "\xFE\xF0\xFD\xDD")
                                  .WithHeader("Content-Type", "text/plain; charset=iso-8859-9"));
  EXPECT_EQ(response->ContentAsString(), "şğıİ");
}

TEST_F(Decoding, UnknownCharsetIsNamedInTheError) {
  Reply reply = Reply::Json("{}");
  reply.headers = {{"Content-Type", "application/json; charset=x-no-such-charset"}};
  const auto response = Fetch(reply);
  try {
    response->ContentAsString();
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("x-no-such-charset"), std::string::npos) << e.what();
  }
}

// The start of a gzip stream of mebibytes MiB of zeros: a gzip header and one fully flushed raw
// deflate block of 1 MiB, repeated (a full flush makes every block alike). It has no end: only
// the size limit can stop the inflater with a message about the limit.
std::string GzipZerosWithoutEnd(std::size_t mebibytes) {
  const std::string block = test::Compress(std::string(1 << 20, '\0'),
                                           test::CompressedForm::RawDeflate, test::StreamEnd::Open);
  std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
  for (std::size_t i = 0; i < mebibytes; ++i)
    out += block;
  return out;
}

TEST_F(Decoding, InflatedBodyAboveTheLimitIsRefused) {
  Reply reply;
  reply.body = GzipZerosWithoutEnd((kMaxResponseBodyBytes >> 20) + 1);
  const auto response = Fetch(reply.WithHeader("Content-Encoding", "gzip"));
  try {
    response->ContentAsBytes();
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("limit"), std::string::npos) << e.what();
  }
}

} // namespace
} // namespace vx
