#pragma once
// The checks that every generic command gets, written once for all areas. An area's test program
// lists its commands and instantiates the suite over them:
//
//   namespace vx::test {
//   const CommandCase kCommands[] = {{"OutboxInvoice_Send", ...}, ...};
//   INSTANTIATE_TEST_SUITE_P(AllInvoiceCommands, CommandTest, ::testing::ValuesIn(kCommands),
//                            CommandName);
//   }
//
// Its own tables of single calls (identifier checks, blank parameters, odd values) run through
// ExpectExchanges. The header defines tests: include it from one source file per program.
#include "handlers/areas.h"
#include "support/command_harness.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace vx::test {

enum class Order { StatusFirst, MessageFirst }; // where the answer record declares "status"
enum class Params { Object, Blank };            // what the command accepts besides a JSON object
enum class Token { Stored, NotStored }; // whether the bearer text also becomes "Authorization"

// A service answer without "status" (or with "status" true) and the envelope it gives.
struct AnswerSample {
  // By default nothing in it is declared: names are case-sensitive, so "Status" is no status.
  const char* answer = R"({"unknownMember":[1,2],"Status":"odd"})";
  const char* response = "{}";   // the answer as the command's response record writes it
  const char* message = nullptr; // the envelope's message; nullptr: the command's success message
};

struct CommandCase {
  const char* command;
  const char* path;
  const char* method;          // envelope "method"
  const char* invalidJsonName; // the name in the invalid-JSON message
  const char* successMessage;
  const char* params; // passes the command's checks
  const char* body;   // params as the request record writes them
  AnswerSample sample = {};
  Order order = Order::StatusFirst;
  Params blank = Params::Object;
  Token token = Token::Stored;
};

inline void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.command;
}

inline std::string CommandName(const ::testing::TestParamInfo<CommandCase>& info) {
  return info.param.command;
}

inline const CommandCase& Find(std::span<const CommandCase> commands, std::string_view command) {
  for (const CommandCase& c : commands) {
    if (c.command == command)
      return c;
  }
  ADD_FAILURE() << "no such command in the table: " << command;
  return commands.front();
}

// The cases name exactly the commands of the areas with the given prefixes, so that a command
// added to an area cannot go untested and a case cannot outlive its command.
inline void ExpectCoversAreas(std::span<const CommandCase> commands,
                              std::initializer_list<std::string_view> prefixes) {
  std::set<std::string_view> rows;
  for (const CommandArea& area : CommandAreas()) {
    for (std::string_view prefix : prefixes) {
      if (area.prefix != prefix)
        continue;
      for (const CommandRow& row : area.rows)
        rows.insert(row.name);
    }
  }
  std::set<std::string_view> cases;
  for (const CommandCase& c : commands)
    EXPECT_TRUE(cases.insert(c.command).second) << "listed twice: " << c.command;
  for (std::string_view name : rows)
    EXPECT_TRUE(cases.contains(name)) << "no case for " << name;
  for (std::string_view name : cases)
    EXPECT_TRUE(rows.contains(name)) << "no such command: " << name;
}

inline std::string Success(const CommandCase& c, std::string_view response) {
  return ExpectedReply("success", c.method, response, c.successMessage);
}

inline std::string Failure(const CommandCase& c, std::string_view message) {
  return ExpectedReply("error", c.method, std::nullopt, message);
}

inline std::string InvalidJson(const CommandCase& c) {
  return Failure(c, std::string("Invalid JSON data for ") + c.invalidJsonName +
                        " or deserialization failed.");
}

struct TokenCase {
  const char* token;         // as the host passes it
  const char* authorization; // nullptr: no "Authorization"
  const char* header;        // nullptr: no "Header"
};

// The four headers of the pattern: the login commands send the token only as "Header".
inline HeaderFields ExpectedHeaders(const CommandCase& c, const TokenCase& t) {
  HeaderFields headers;
  if (t.authorization && c.token == Token::Stored)
    headers.emplace_back("Authorization", t.authorization);
  if (t.header)
    headers.emplace_back("Header", t.header);
  headers.emplace_back("Content-Type", "application/json");
  headers.emplace_back("Accept", "application/json");
  return headers;
}

// Without a token nothing carries it; "Authorization" strips every "Bearer ", "Header" carries
// the bearer text as received.
inline constexpr TokenCase kTokens[] = {
    {"", nullptr, nullptr},
    {"tok", "Bearer tok", "Bearer tok"},
    {"Bearer tok", "Bearer tok", "Bearer Bearer tok"},
    {"tok Bearer en", "Bearer tok en", "Bearer tok Bearer en"},
    {"ab Bearer cd", "Bearer ab cd", "Bearer ab Bearer cd"},
};

class CommandTest : public ::testing::TestWithParam<CommandCase> {
protected:
  const CommandCase& Case() const { return GetParam(); }

  std::string Run(Reply answer, std::string_view token = "tok") {
    harness_.Answer(Case().path, std::move(answer));
    result_ = harness_.Run(Case().command, token, Case().params);
    return result_.reply;
  }

  // Runs the command with other parameters against an empty answer.
  std::string RunWithParams(std::string_view params) {
    harness_.Answer(Case().path, Reply::Json("{}"));
    result_ = harness_.Run(Case().command, "tok", params);
    return result_.reply;
  }

  std::string Error(std::string_view message) const { return Failure(Case(), message); }

  CommandHarness harness_;
  CommandResult result_;
};

TEST_P(CommandTest, PostsTheRequestRecordWithTheTokenHeaders) {
  for (const TokenCase& token : kTokens) {
    SCOPED_TRACE(token.token);
    Run(Reply::Json("{}"), token.token);
    ASSERT_EQ(result_.requests.size(), 1u);
    const RecordedRequest& request = result_.requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, Case().path);
    EXPECT_EQ(CommandHeaders(request), ExpectedHeaders(Case(), token));
    EXPECT_EQ(request.body, Case().body);
  }
}

TEST_P(CommandTest, AnswerWithoutStatusGetsTheSuccessMessage) {
  // Members the answer record does not declare are dropped on the way to the host.
  EXPECT_EQ(Run(Reply::Json(R"({"unknownMember":[1,2]})")), Success(Case(), "{}"));
}

TEST_P(CommandTest, AnswerReachesTheHostAsItsResponseRecordKeepsIt) {
  const AnswerSample& sample = Case().sample;
  EXPECT_EQ(Run(Reply::Json(sample.answer)),
            ExpectedReply("success", Case().method, sample.response,
                          sample.message ? sample.message : Case().successMessage));
}

TEST_P(CommandTest, AnswerWithFalseStatusGivesTheServiceMessage) {
  const char* response = Case().order == Order::MessageFirst
                             ? R"({"message":"Denied","status":false})"
                             : R"({"status":false,"message":"Denied"})";
  EXPECT_EQ(Run(Reply::Json(R"({"extra":1,"message":"Denied","status":false})")),
            ExpectedReply("error", Case().method, response, "Denied"));
}

TEST_P(CommandTest, RefusedStatusGivesRequestFailedWithTheBody) {
  EXPECT_EQ(Run(Reply::Json(R"({"error":"boom"})", 500)),
            Error("Request failed\r\nstatus: 500\r\nResponse: {\"error\":\"boom\"}"));
  EXPECT_EQ(Run(Reply::Json("", 401)), Error("Request failed\r\nstatus: 401"));
  EXPECT_EQ(Run(Reply::Json("", 404)), Error("Request failed\r\nstatus: 404"));
  const std::string longBody(600, 'x');
  EXPECT_EQ(Run(Reply::Json(longBody, 503)),
            Error("Request failed\r\nstatus: 503\r\nResponse: " + longBody.substr(0, 512)));
}

TEST_P(CommandTest, AnswerThatIsNoObjectIsNullOrInvalid) {
  for (const char* body : {"", "null", "[]", "\"text\"", "{\"a\":"}) {
    SCOPED_TRACE(body);
    EXPECT_EQ(Run(Reply::Json(body)), Error("API response is null or invalid"));
  }
}

TEST_P(CommandTest, TransportFailureGivesAnErrorEnvelope) {
  const std::string reply = CommandHarness::RunUnreachable(Case().command, "tok", Case().params);
  const std::string head =
      std::string(R"({"status":"error","method":")") + Case().method + R"(","message":")";
  ASSERT_EQ(reply.substr(0, head.size()), head) << reply;
  EXPECT_GT(reply.size(), head.size() + 2) << "the transport's message is missing: " << reply;
  EXPECT_EQ(reply.find("Unknown error occurred"), std::string::npos) << reply;
}

TEST_P(CommandTest, UnreadableParametersNameTheCommandAndSendNothing) {
  for (const char* params : {"[]", "{", "null", "42", "\"text\"", "{} {}", "[{}]", " x "}) {
    SCOPED_TRACE(params);
    EXPECT_EQ(RunWithParams(params), InvalidJson(Case()));
    EXPECT_TRUE(result_.requests.empty());
  }
}

// Text that is empty once characters up to code 32 are trimmed posts "{}" where the command
// allows blank parameters and is unreadable elsewhere.
TEST_P(CommandTest, BlankParametersPostAnEmptyObjectOnlyWhereAllowed) {
  for (const char* params : {"", "   ", "\r\n", " \r\n\t", "\t \x01\x1f", " \t\r\n\x01\x1f "}) {
    SCOPED_TRACE(std::string("[") + params + "]");
    const std::string reply = RunWithParams(params);
    if (Case().blank == Params::Blank) {
      EXPECT_EQ(reply, Success(Case(), "{}"));
      ASSERT_EQ(result_.requests.size(), 1u);
      EXPECT_EQ(result_.requests[0].body, "{}");
    } else {
      EXPECT_EQ(reply, InvalidJson(Case()));
      EXPECT_TRUE(result_.requests.empty());
    }
  }
}

// Only the whole name, matched case-sensitively, selects a command.
inline void ExpectNoSuchCommands(std::initializer_list<const char*> names) {
  CommandHarness harness;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const CommandResult result = harness.Run(name, "tok", "{}");
    EXPECT_EQ(result.reply,
              std::string(R"({"status":"error","message":"Method implementation not found: )") +
                  name + "\"}");
    EXPECT_TRUE(result.requests.empty());
  }
}

// Marks an exchange whose parameters are refused with the command's invalid-JSON message.
inline constexpr char kUnreadable[] = "(the invalid-JSON message)";

// One call of a table command with parameters and an answer of its own.
struct ExchangeCase {
  const char* command;
  const char* params;
  const char* body;            // what is sent; nullptr: nothing is
  const char* error = nullptr; // the envelope's error message (or kUnreadable); nullptr: success
  const char* answer = "{}";
  const char* response = "{}"; // the envelope's "response" on success
};

inline void ExpectExchanges(std::span<const CommandCase> commands,
                            std::span<const ExchangeCase> exchanges) {
  CommandHarness harness;
  for (const ExchangeCase& exchange : exchanges) {
    SCOPED_TRACE(std::string(exchange.command) + " [" + exchange.params + "] " + exchange.answer);
    const CommandCase& command = Find(commands, exchange.command);
    harness.Answer(command.path, Reply::Json(exchange.answer));
    const CommandResult result = harness.Run(exchange.command, "tok", exchange.params);
    if (!exchange.error)
      EXPECT_EQ(result.reply, Success(command, exchange.response));
    else if (std::string_view(exchange.error) == kUnreadable)
      EXPECT_EQ(result.reply, InvalidJson(command));
    else
      EXPECT_EQ(result.reply, Failure(command, exchange.error));
    if (exchange.body) {
      ASSERT_EQ(result.requests.size(), 1u);
      EXPECT_EQ(result.requests[0].body, exchange.body);
    } else {
      EXPECT_TRUE(result.requests.empty());
    }
  }
}

} // namespace vx::test
