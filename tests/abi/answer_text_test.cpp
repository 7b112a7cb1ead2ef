// How the texts that cross the wire are read: every answer, every login answer and every set of
// parameters yields valid Unicode, whatever bytes or escapes arrive.
#include "abi/host.h"
#include "support/loopback_server.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace vx::test {
namespace {

constexpr const char* kCheckPath = "/api/IntegrationGibKullaniciListe/CheckUser";
constexpr const char* kLoginPath = "/api/IntegrationKullanici/Login";
constexpr const char16_t* kCheckParams = u"{\"identifier\":\"1\",\"documentType\":\"d\"}";

std::u16string CheckReply(const std::u16string& message) {
  return u"{\"status\":\"success\",\"method\":\"CheckUser\",\"response\":{\"status\":true,"
         u"\"message\":\"" +
         message + u"\"},\"message\":\"" + message + u"\"}";
}

class AnswerTextTest : public ::testing::Test {
protected:
  LoopbackServer server_;
  EndpointEnvironment environment_{server_.BaseUrl(), server_.BaseUrl()};
};

// One row per kind of text; `wire` is what stands between the quotes of a JSON string, `text`
// what the host reads and `utf8` what the service is sent. A row with `text` unset ends the
// answer inside a character, so the answer is unreadable (and must stay within its buffer).
TEST_F(AnswerTextTest, InvalidUtf8AndLoneSurrogatesBecomeReplacementCharacters) {
  struct Case {
    const char* name;
    std::string wire;
    std::optional<std::u16string> text;
    std::string utf8;
  };
  const Case cases[] = {
      {"invalid byte", "a\xFFz", u"a\xFFFDz", ""},
      {"truncated sequence", "a\xE2\x82z", u"a\xFFFDz", ""},
      {"encoded surrogate", "a\xED\xA0\x80z", u"a\xFFFD\xFFFD\xFFFDz", ""},
      {"lead byte at the very end", "a\xF0", std::nullopt, ""},
      {"lone high surrogate", R"(a\ud800z)", u"a\xFFFDz", "a\xEF\xBF\xBDz"},
      {"lone low surrogate", R"(a\udc00z)", u"a\xFFFDz", "a\xEF\xBF\xBDz"},
      {"valid pair", R"(a\ud83d\ude00z)", u"a\xD83D\xDE00z", "a\xF0\x9F\x98\x80z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string close = c.text ? "\"}" : "";
    server_.Route(kCheckPath, Reply::Json(R"({"status":true,"message":")" + c.wire + close));
    server_.Route(kLoginPath,
                  Reply::Json(R"({"jwtToken":{"accessToken":")" + c.wire + close + "}"));

    const auto reply = Take(VornexaApiCall(u"Taxpayer_Check", u"t", kCheckParams, 0));
    EXPECT_EQ(reply, c.text ? CheckReply(*c.text)
                            : u"{\"status\":\"error\",\"method\":\"CheckUser\",\"message\":\"API "
                              u"response is null or invalid\"}");
    EXPECT_EQ(Take(VornexaLogin(u"u", u"p", 0)), c.text);

    if (c.utf8.empty())
      continue; // bytes that a host's UTF-16 parameters cannot carry
    const std::u16string params = u"{\"identifier\":\"" +
                                  std::u16string(c.wire.begin(), c.wire.end()) +
                                  u"\",\"documentType\":\"d\"}";
    Take(VornexaApiCall(u"Taxpayer_Check", u"t", params.c_str(), 0));
    EXPECT_EQ(server_.Requests().back().body,
              R"({"identifier":")" + c.utf8 + R"(","documentType":"d"})");
  }
}

// An answer whose "Content-Type" names the charset.
Reply InCharset(const std::string& charset, std::string body) {
  Reply reply;
  reply.body = std::move(body);
  return reply.WithHeader("Content-Type", "application/json; charset=" + charset);
}

// A charset label reads alike on every platform, and every text it gives is valid Unicode.
TEST_F(AnswerTextTest, CharsetLabelsReadAlikeEverywhere) {
  const struct {
    const char* charset;
    std::string wire;
    std::u16string text;
  } cases[] = {
      {"us-ascii", "caf\xE9", u"caf\xFFFD"}, // not "cafi"
      {"ISO8859-9", "\xF0\xFD", u"\x011F\x0131"},
      {"UTF8", "a\xF8\x88\x80\x80\x80z", u"a\xFFFD\xFFFD\xFFFD\xFFFD\xFFFDz"},
      // Decoders that hold a letter back for a combining mark lose nothing and keep the order:
      // not the answer's closing brace, not a letter before an undefined byte.
      {"windows-1258", "Ca", u"Ca"},
      {"windows-1258",
       "kullan\xFD"
       "ci",
       u"kullan\x01B0"
       "ci"},
      {"windows-1255", "\xFA\xFBx", u"\x05EA\xFFFDx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset);
    server_.Route(kCheckPath,
                  InCharset(c.charset, R"({"status":true,"message":")" + c.wire + "\"}"));
    EXPECT_EQ(Take(VornexaApiCall(u"Taxpayer_Check", u"t", kCheckParams, 0)), CheckReply(c.text));
  }
  // iconv's options are no part of a charset's name: the label is the server's text.
  for (const std::string charset : {"utf-8//IGNORE", "utf-8//TRANSLIT"}) {
    SCOPED_TRACE(charset);
    server_.Route(kCheckPath, InCharset(charset, R"({"status":true,"message":"a"})"));
    EXPECT_EQ(Take(VornexaApiCall(u"Taxpayer_Check", u"t", kCheckParams, 0)),
              u"{\"status\":\"error\",\"method\":\"CheckUser\",\"message\":\"Unknown charset "
              u"\\\"" +
                  std::u16string(charset.begin(), charset.end()) +
                  u"\\\" in the response's Content-Type\"}");
  }
}

// A raw byte below 0x20 inside a string of the answer makes it unreadable wherever it falls:
// after any number of letters up to three 16-byte blocks, in a key and in a value. The same
// answer with a letter in its place is read.
TEST_F(AnswerTextTest, RawControlBytesInAnswerStringsAreRefused) {
  const std::u16string refused = u"{\"status\":\"error\",\"method\":\"CheckUser\",\"message\":"
                                 u"\"API response is null or invalid\"}";
  const auto inKey = [](const std::string& text) {
    return R"({"status":true,")" + text + R"(":1})";
  };
  const auto inValue = [](const std::string& text) {
    return R"({"status":true,"message":")" + text + R"("})";
  };
  for (std::size_t before = 0; before < 48; ++before) {
    const std::string letters(before, 'a');
    for (const auto& place : {+inKey, +inValue}) {
      const bool isKey = place == +inKey;
      SCOPED_TRACE(testing::Message() << (isKey ? "key" : "value") << " after " << before);
      server_.Route(kCheckPath, Reply::Json(place(letters + "b")));
      const std::u16string text(letters.begin(), letters.end());
      EXPECT_EQ(Take(VornexaApiCall(u"Taxpayer_Check", u"t", kCheckParams, 0)),
                isKey ? u"{\"status\":\"success\",\"method\":\"CheckUser\",\"response\":{"
                        u"\"status\":true},\"message\":\"User check completed successfully\"}"
                      : CheckReply(text + u"b"));
      for (int byte = 0x00; byte < 0x20; ++byte) {
        SCOPED_TRACE(byte);
        server_.Route(kCheckPath, Reply::Json(place(letters + static_cast<char>(byte))));
        EXPECT_EQ(Take(VornexaApiCall(u"Taxpayer_Check", u"t", kCheckParams, 0)), refused);
      }
    }
  }
}

// An empty body labelled compressed is an empty text, not an inflater's error: a refusal keeps
// its status in the message, and an empty success is an answer that cannot be read.
TEST_F(AnswerTextTest, EmptyCompressedBodyIsEmptyText) {
  for (const char* encoding : {"gzip", "deflate"}) {
    SCOPED_TRACE(encoding);
    server_.Route(kCheckPath, Reply::Json("", 401).WithHeader("Content-Encoding", encoding));
    EXPECT_EQ(Take(VornexaApiCall(u"Taxpayer_Check", u"t", kCheckParams, 0)),
              u"{\"status\":\"error\",\"method\":\"CheckUser\",\"message\":\"Request "
              u"failed\\r\\nstatus: 401\"}");
    server_.Route(kCheckPath, Reply::Json("").WithHeader("Content-Encoding", encoding));
    EXPECT_EQ(Take(VornexaApiCall(u"Taxpayer_Check", u"t", kCheckParams, 0)),
              u"{\"status\":\"error\",\"method\":\"CheckUser\",\"message\":\"API "
              u"response is null or invalid\"}");
  }
}

} // namespace
} // namespace vx::test
