// How invoice answers come back: the UBL XML rewrite, the trace of the UBL creation, the
// self-nesting draft-conversion answer, and the download operation that no command calls.
#include "client/api_client.h"
#include "platform/process.h"
#include "records/records.h"
#include "runtime/json/value.h"
#include "support/command_harness.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace vx {
namespace {

using test::CommandHarness;
using test::ExpectedReply;
using test::JsonQuote;
using test::Reply;

// Standard padded base64 of bytes.
std::string Base64(std::string_view bytes) {
  // The 64 symbols in index order, so each 6-bit group from 0 to 63 picks one symbol.
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each pass encodes up to three bytes, and n is how many of them are real (1 to 3), so a final
  // group of one or two bytes is still handled.
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    // Packs the group into a 24-bit value and fills the missing bytes with zero; for "ab", n = 2
    // and v = 0x616200.
    unsigned v = 0;
    for (std::size_t k = 0; k < 3; ++k)
      v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    // Emits four 6-bit symbols from the top, of which n + 1 are real and the other 3 - n are '=';
    // for "ab" that gives 24, 22, 8 and then a pad, which is "YWI=".
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// Lines of 76 characters, each line that holds 57 bytes ended by CR LF: so a short last line has
// none, even when padding makes it 76 characters long.
std::string Base64Lines(std::string_view bytes) {
  std::string lines;
  // Each chunk of 57 bytes encodes to exactly 76 characters (19 groups of 4); an empty input runs
  // no chunk and gives an empty text.
  for (std::size_t i = 0; i < bytes.size(); i += 57) {
    lines += Base64(bytes.substr(i, 57));
    // Only a full chunk gets CR LF, including a full last one: 114 bytes end with CR LF, while 56
    // bytes give 76 characters and no line end.
    if (i + 57 <= bytes.size())
      lines += "\r\n";
  }
  return lines;
}

// The command name, the server path its request goes to, and the method name the reply carries.
struct UblCommand {
  const char* command;
  const char* path;
  const char* method;
};

// Both UBL XML commands, so every UBL test runs once for outbox and once for inbox.
const UblCommand kUblCommands[] = {
    {"OutboxInvoice_GetUblXml", "/api/IntegrationGidenFatura/GetUblXmlOutboxInvoice",
     "GetUblXmlOutboxInvoice"},
    {"InboxInvoice_GetUblXml", "/api/IntegrationGelenFatura/GetUblXmlInboxInvoice",
     "GetUblXmlInboxInvoice"},
};

// A count of zero gives an empty text.
std::string Repeat(std::string_view unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i)
    out += unit;
  return out;
}

// Sizes 56, 57 and 58 fall around one line boundary, 114 is exactly two full lines, and 171 and
// 172 are three full lines and just past them.
TEST(UblXmlAnswer, DataBecomesLineBrokenBase64OfItsUtf8Bytes) {
  std::vector<std::string> texts = {"<", "ab", "<x/>", "\xC4\x9F"};
  for (std::size_t size : {56u, 57u, 58u, 114u, 171u, 172u})
    texts.push_back(Repeat("x", size));
  // 27 two-byte letters and 3 ASCII bytes make exactly one 57-byte line, which shows the encoding
  // counts bytes and not characters.
  texts.push_back(Repeat("\xC4\x9F", 27) + "abc"); // 57 bytes of two-byte letters
  texts.push_back(Repeat("\xE2\x82\xAC", 38));     // 114 bytes of three-byte letters
  CommandHarness harness;
  for (const UblCommand& ubl : kUblCommands) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(std::string(ubl.command) + " with " + std::to_string(text.size()) + " bytes");
      // The answer is set again before each run, so each run's reply comes from that text.
      harness.Answer(ubl.path,
                     Reply::Json(R"({"data":)" + JsonQuote(text) +
                                 R"(,"status":true,"exceptionMessage":"","message":"m"})"));
      // The expected reply orders its members status, message, exceptionMessage, data, unlike the
      // answer, so the reply is built anew rather than copied through.
      const std::string expected = R"({"status":true,"message":"m","exceptionMessage":"","data":)" +
                                   JsonQuote(Base64Lines(text)) + "}";
      // An ettn is given because these commands refuse a request without one.
      EXPECT_EQ(harness.Run(ubl.command, "tok", R"({"ettn":"E1"})").reply,
                ExpectedReply("success", ubl.method, expected, "m"));
    }
  }
}

TEST(UblXmlAnswer, EmptyOrMissingDataIsLeftAlone) {
  struct Case {
    const char* answer;
    const char* response;
  };
  // A null data becomes an empty text, a missing data stays missing, and the number 5 is encoded
  // from its one-byte text "5", which is two symbols and two pads.
  const Case cases[] = {
      {R"({"data":""})", R"({"data":""})"},
      {R"({"data":null})", R"({"data":""})"},
      {R"({"message":"m"})", R"({"message":"m"})"},
      {R"({"data":5})", R"({"data":"NQ=="})"}, // a number reads as its text
  };
  CommandHarness harness;
  for (const UblCommand& ubl : kUblCommands) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(ubl.command) + " " + c.answer);
      harness.Answer(ubl.path, Reply::Json(c.answer));
      const std::string reply = harness.Run(ubl.command, "tok", R"({"ettn":"E1"})").reply;
      // Only the response member is checked, as a substring of the whole reply.
      EXPECT_NE(reply.find(std::string(R"("response":)") + c.response), std::string::npos) << reply;
    }
  }
}

// The log file beside this test program. One test runs every case, since ctest may run tests in
// parallel processes that share the file; lines of other processes are told apart by PID.
std::filesystem::path LogFile() {
  return platform::ExecutablePath().parent_path() / "logs" / "vornexaapi.log";
}

// The messages this process wrote, each line checked against the line format.
std::vector<std::string> OwnLogMessages() {
  // Read in binary so the CR LF endings reach the splitter unchanged; a missing file leaves the
  // text empty and gives no messages.
  std::ifstream in(LogFile(), std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  const std::string text = content.str();
  // Group 1 is the PID and group 2 is the message that is collected.
  static const std::regex kLine(
      R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] \[PID:(\d+)\] \[TID:\d+\] (.*))");
  // Other processes append meanwhile, so only this process's lines are judged: the last line
  // of another may be caught half-written.
  const std::string ownTag = "[PID:" + std::to_string(getpid()) + "]";
  std::vector<std::string> messages;
  std::size_t start = 0;
  // Splits only on CR LF; a trailing piece without one stays after start and is checked once the
  // loop ends.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = text.substr(start, end - start);
    if (line.find(ownTag) == std::string::npos)
      continue;
    std::smatch match;
    EXPECT_TRUE(std::regex_match(line, match, kLine)) << line;
    // A line that failed the pattern is already reported above and adds no message.
    if (match.size() == 3)
      messages.push_back(match[2]);
  }
  // After the loop, start points past the last CR LF, so this process's tag there means one of its
  // lines was left unterminated.
  EXPECT_EQ(text.find(ownTag, start), std::string::npos) << "every line ends with CR LF";
  return messages;
}

// A refused request writes no completion line, but a parsed answer that is not an object still
// writes all four, and the error comes after the log.
TEST(UblCreationLog, TracesTheExchangeInFourLinesOrThreeWhenRefused) {
  const std::string created = R"({"status":true,"message":"Created","id":"X"})";
  // 600 characters: the log line keeps all of them, while the reply's message keeps only the first
  // 512.
  const std::string refusal = Repeat("0123456789", 60); // longer than the 512 of the message
  const auto received = [](int status, std::string_view body) {
    return "CreateInvoiceUbl - Response received with status: " + std::to_string(status) +
           ", content: " + std::string(body);
  };
  const std::string start = "CreateInvoiceUbl - Starting request";
  const std::string prepared = "CreateInvoiceUbl - Request prepared, executing...";
  const std::string completed = "CreateInvoiceUbl - Successfully completed";
  struct Case {
    const char* name;
    const char* command;
    const char* params;
    Reply answer;
    std::string reply;
    std::vector<std::string> lines;
  };
  // The unreadable-parameters case logs nothing, so parsing fails before the trace starts; the
  // Transfer case shows other commands write no trace lines.
  const Case cases[] = {
      {"created",
       "OutboxInvoice_CreateUbl",
       R"({"refNo":"R1"})",
       Reply::Json(created),
       ExpectedReply("success", "CreateInvoiceUbl", created, "Created"),
       {start, prepared, received(200, created), completed}},
      {"no answer object",
       "OutboxInvoice_CreateUbl",
       "{}",
       Reply::Json("[]"),
       ExpectedReply("error", "CreateInvoiceUbl", std::nullopt, "API response is null or invalid"),
       {start, prepared, received(200, "[]"), completed}},
      {"refused",
       "OutboxInvoice_CreateUbl",
       "{}",
       Reply::Json(refusal, 500),
       ExpectedReply("error", "CreateInvoiceUbl", std::nullopt,
                     "Request failed\r\nstatus: 500\r\nResponse: " + refusal.substr(0, 512)),
       {start, prepared, received(500, refusal)}},
      {"unreadable parameters",
       "OutboxInvoice_CreateUbl",
       "not json",
       Reply::Json("{}"),
       ExpectedReply("error", "CreateInvoiceUbl", std::nullopt,
                     "Invalid JSON data for CreateInvoiceUbl or deserialization failed."),
       {}},
      {"other command",
       "OutboxInvoice_Transfer",
       "{}",
       Reply::Json("{}"),
       ExpectedReply("success", "TransferInvoice", "{}", "Invoice transferred successfully"),
       {}},
  };
  CommandHarness harness;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the file before each case keeps this process's lines from earlier cases out of the
    // comparison.
    std::filesystem::remove(LogFile());
    harness.Answer("/api/IntegrationGidenFatura/CreateUbl", c.answer);
    // Both paths get the same answer so the Transfer case has a route to reach.
    harness.Answer("/api/IntegrationGidenFatura/TransferInvoice", c.answer);
    EXPECT_EQ(harness.Run(c.command, "tok", c.params).reply, c.reply);
    EXPECT_EQ(OwnLogMessages(), c.lines);
  }
}

// {"id":{"id":...{"refId":"deep"}...}} with `depth` objects.
std::string NestedDraftAnswer(int depth) {
  // Depth 1 gives {"refId":"deep"}; depth 3 gives {"id":{"id":{"refId":"deep"}}}, with depth - 1
  // openings and as many closing braces.
  return Repeat(R"({"id":)", static_cast<std::size_t>(depth - 1)) + R"({"refId":"deep"})" +
         std::string(static_cast<std::size_t>(depth - 1), '}');
}

// The answer's "id" holds an answer of the same type, as deep as the reply nests; the JSON
// nesting cap bounds it, and a deeper reply reads as no answer instead of exhausting the stack.
TEST(DraftConversionAnswer, NestedIdFollowsTheReplyUpToTheNestingCap) {
  struct Case {
    int depth;
    bool readable;
  };
  // The cases reach exactly the cap and one past it; 100000 checks that a far deeper reply is
  // refused without running out of stack.
  const Case cases[] = {{1, true},
                        {2, true},
                        {500, true},
                        {json::kMaxDepth, true},
                        {json::kMaxDepth + 1, false},
                        {600, false},
                        {100000, false}};
  CommandHarness harness;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    const std::string answer = NestedDraftAnswer(c.depth);
    harness.Answer("/api/IntegrationGidenFatura/OutboxInboxToDraftInvoice", Reply::Json(answer));
    const std::string reply = harness.Run("OutboxInvoice_ConvertToDraft", "tok", "{}").reply;
    if (c.readable) {
      EXPECT_TRUE(reply == ExpectedReply("success", "OutboxInboxToDraftInvoice", answer,
                                         "Invoice converted to draft successfully"));
    } else {
      // Past the cap the whole answer is unreadable and the reply carries no data.
      EXPECT_EQ(reply, ExpectedReply("error", "OutboxInboxToDraftInvoice", std::nullopt,
                                     "API response is null or invalid"));
    }
  }
}

// A text id is not an object, so it is dropped from the reply; only status and refId remain, in a
// new order.
TEST(DraftConversionAnswer, TextIdReadsAsNoNestedAnswer) {
  CommandHarness harness;
  harness.Answer("/api/IntegrationGidenFatura/OutboxInboxToDraftInvoice",
                 Reply::Json(R"({"refId":"R","id":"123","status":true})"));
  EXPECT_EQ(harness.Run("OutboxInvoice_ConvertToDraft", "tok", "{}").reply,
            ExpectedReply("success", "OutboxInboxToDraftInvoice", R"({"status":true,"refId":"R"})",
                          "Invoice converted to draft successfully"));
}

// No command reaches this operation, but it works like every other.
TEST(InboxInvoiceService, DownloadInboxInvoiceIsAFullOperation) {
  // Calls the client operation directly against a server, since no command reaches it.
  test::LoopbackServer server;
  const char* path = "/api/IntegrationGelenFatura/DownloadInboxInvoice";
  server.Route(path, Reply::Json(R"({"status":true,"message":"ok","byteArray":"AAEC",)"
                                 R"("html":"<p/>","exceptionMessage":"","other":1})"));
  TVornexaApiClient client(server.BaseUrl());
  // The token is set on the config and is also passed as the first argument of the call below.
  client.GetConfig()->SetAccessToken("tok");
  TIntegrationDownloadGelenFaturaQueryRequest request;
  auto ettnList = std::make_unique<TApiStringList>();
  ettnList->Add("E1");
  request.SetEttnList(std::move(ettnList));
  request.SetIsDefaultXslt(true);

  const auto response = client.GelenFaturaIslemleri()->DownloadInboxInvoice("Bearer tok", &request);

  ASSERT_EQ(server.RequestCount(), 1u);
  const test::RecordedRequest sent = server.Requests()[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.target, path);
  // The four request headers, in this order, with the same Bearer text under both Authorization
  // and Header.
  EXPECT_EQ(test::CommandHeaders(sent), (test::HeaderFields{{"Authorization", "Bearer tok"},
                                                            {"Header", "Bearer tok"},
                                                            {"Content-Type", "application/json"},
                                                            {"Accept", "application/json"}}));
  EXPECT_EQ(sent.body, R"({"ettnList":["E1"],"isDefaultXslt":true})");
  ASSERT_NE(response, nullptr);
  // Known members are kept and the unknown "other" is dropped; the order of the converted members
  // differs from the answer's.
  EXPECT_EQ(
      ToJson(TJsonConverter(), response.get()),
      R"({"message":"ok","status":true,"byteArray":"AAEC","html":"<p/>","exceptionMessage":""})");
}

} // namespace
} // namespace vx
