/*
 * Checks the reply envelope that BuildResponse assembles from a proposed status, a method name, an
 * optional parsed answer and a proposed message, by comparing the written JSON with exact expected
 * text. Each table row passes through Envelope, which parses the answer text and writes the
 * result, and ExpectEnvelopes, which runs every row under a trace naming its inputs. The groups
 * pin how the answer's members decide the final status: a status member first, then the success
 * members, then the error code members, with a value none of them recognises stopping the search.
 * They also pin how a message member, the proposed text or a default fills the message.
 */
#include "handlers/reply_envelope.h"

#include <gtest/gtest.h>
#include <string>

namespace vx {
namespace {

// One table row. A null answer means BuildResponse gets an empty pointer and the envelope has no
// "response" member, while the answer text "null" yields "response":null. The expected text is
// compared byte for byte, so member order counts: status, method, response, message.
struct EnvelopeCase {
  const char* status;
  const char* answer; // JSON text of the answer; nullptr for none
  const char* message;
  const char* expected;
};

// Parses the answer only when the row has one. A parse failure is recorded but the row still runs,
// so it fails under the row's trace. The method is always "M", which is why every expected text
// carries "method":"M".
std::string Envelope(const EnvelopeCase& c) {
  json::ValuePtr answer;
  if (c.answer) {
    answer = json::Parse(c.answer);
    EXPECT_NE(answer, nullptr) << c.answer;
  }
  // The parsed answer is moved into BuildResponse and the returned value is dereferenced, so the
  // call must give a non-null result for every row.
  return json::Write(*BuildResponse(c.status, "M", std::move(answer), c.message));
}

void ExpectEnvelopes(std::initializer_list<EnvelopeCase> cases) {
  for (const EnvelopeCase& c : cases) {
    // A null answer is traced as "none", so the trace string is never built from a null pointer.
    SCOPED_TRACE(std::string(c.status) + " / " + (c.answer ? c.answer : "none") + " / " +
                 c.message);
    // EXPECT rather than ASSERT, so every row of a table is checked even after one fails.
    EXPECT_EQ(Envelope(c), c.expected);
  }
}

// Without an answer the proposed status is kept as given, even an unknown one like "pending", and
// a non-empty proposed message is written as is, escaped quotes included. An empty message gets a
// default chosen by status: "success" gives the success text, and any other status, "pending"
// among them, gives "Unknown error occurred".
TEST(BuildResponse, WithoutAnswerUsesProposedTextsAndDefaults) {
  ExpectEnvelopes({
      {"success", nullptr, "",
       R"({"status":"success","method":"M","message":"Operation completed successfully"})"},
      {"error", nullptr, "",
       R"({"status":"error","method":"M","message":"Unknown error occurred"})"},
      {"success", nullptr, "Done", R"({"status":"success","method":"M","message":"Done"})"},
      {"error", nullptr, "Boom \"x\"", R"({"status":"error","method":"M","message":"Boom \"x\""})"},
      {"pending", nullptr, "",
       R"({"status":"pending","method":"M","message":"Unknown error occurred"})"},
      {"pending", nullptr, "m", R"({"status":"pending","method":"M","message":"m"})"},
  });
}

// The answer's "status" member decides either way: true and the texts "true", "True", "success",
// "Success" and "OK" give success, while false, "false", "False", "error", "Error", "failed" and
// "Failed" give error. Only these spellings match, so "ok" is not recognised and the proposed
// error with its message "E" stays. When the answer turns success into error, the proposed "T"
// gives way to the answer's message if there is one, else to the error default.
TEST(BuildResponse, StatusMemberDecides) {
  ExpectEnvelopes({
      {"success", R"({"status":false,"message":"bad"})", "T",
       R"({"status":"error","method":"M","response":{"status":false,"message":"bad"},"message":"bad"})"},
      {"error", R"({"status":true})", "",
       R"({"status":"success","method":"M","response":{"status":true},"message":"Operation completed successfully"})"},
      {"error", R"({"status":"true"})", "",
       R"({"status":"success","method":"M","response":{"status":"true"},"message":"Operation completed successfully"})"},
      {"error", R"({"status":"True"})", "",
       R"({"status":"success","method":"M","response":{"status":"True"},"message":"Operation completed successfully"})"},
      {"error", R"({"status":"success"})", "",
       R"({"status":"success","method":"M","response":{"status":"success"},"message":"Operation completed successfully"})"},
      {"error", R"({"status":"Success"})", "",
       R"({"status":"success","method":"M","response":{"status":"Success"},"message":"Operation completed successfully"})"},
      {"error", R"({"status":"OK"})", "",
       R"({"status":"success","method":"M","response":{"status":"OK"},"message":"Operation completed successfully"})"},
      {"success", R"({"status":"false"})", "",
       R"({"status":"error","method":"M","response":{"status":"false"},"message":"Unknown error occurred"})"},
      {"success", R"({"status":"False"})", "",
       R"({"status":"error","method":"M","response":{"status":"False"},"message":"Unknown error occurred"})"},
      {"success", R"({"status":"error"})", "",
       R"({"status":"error","method":"M","response":{"status":"error"},"message":"Unknown error occurred"})"},
      {"success", R"({"status":"Error"})", "",
       R"({"status":"error","method":"M","response":{"status":"Error"},"message":"Unknown error occurred"})"},
      {"success", R"({"status":"failed"})", "",
       R"({"status":"error","method":"M","response":{"status":"failed"},"message":"Unknown error occurred"})"},
      {"success", R"({"status":"Failed"})", "",
       R"({"status":"error","method":"M","response":{"status":"Failed"},"message":"Unknown error occurred"})"},
      // "Status" only when "status" is absent; the first of a repeated name counts.
      {"success", R"({"Status":false})", "",
       R"({"status":"error","method":"M","response":{"Status":false},"message":"Unknown error occurred"})"},
      {"error", R"({"status":true,"status":false})", "",
       R"({"status":"success","method":"M","response":{"status":true,"status":false},"message":"Operation completed successfully"})"},
      {"error", R"({"status":"ok"})", "E",
       R"({"status":"error","method":"M","response":{"status":"ok"},"message":"E"})"},
  });
}

// A deciding member whose value matches neither list ("maybe", the number 1, null or an object)
// keeps the proposed status and message, and later groups are not read:
// {"status":null,"success":false} stays success. "Status" counts as the status member, so its true
// hides "success":false, while "STATUS" is not looked at and leaves the proposed values.
TEST(BuildResponse, UnrecognisedStatusKeepsProposedAndHidesLaterGroups) {
  ExpectEnvelopes({
      {"success", R"({"status":"maybe"})", "T",
       R"({"status":"success","method":"M","response":{"status":"maybe"},"message":"T"})"},
      {"error", R"({"status":"maybe"})", "E",
       R"({"status":"error","method":"M","response":{"status":"maybe"},"message":"E"})"},
      {"success", R"({"status":1})", "T",
       R"({"status":"success","method":"M","response":{"status":1},"message":"T"})"},
      {"success", R"({"status":null,"success":false})", "T",
       R"({"status":"success","method":"M","response":{"status":null,"success":false},"message":"T"})"},
      {"success", R"({"status":{},"errorCode":1})", "T",
       R"({"status":"success","method":"M","response":{"status":{},"errorCode":1},"message":"T"})"},
      {"success", R"({"Status":true,"success":false})", "",
       R"({"status":"success","method":"M","response":{"Status":true,"success":false},"message":"Operation completed successfully"})"},
      {"success", R"({"STATUS":false})", "T",
       R"({"status":"success","method":"M","response":{"STATUS":false},"message":"T"})"},
  });
}

// With no status member, "success", "Success" or "isSuccess" decides by the same true and false
// values, but "OK" is no success value for these members although it is for "status". The first
// present decides alone: an unrecognised "success":"x" hides "isSuccess":false, and a recognised
// isSuccess wins over any error code.
TEST(BuildResponse, SuccessMembersDecideWithoutStatus) {
  ExpectEnvelopes({
      {"error", R"({"success":true})", "",
       R"({"status":"success","method":"M","response":{"success":true},"message":"Operation completed successfully"})"},
      {"success", R"({"Success":"False"})", "",
       R"({"status":"error","method":"M","response":{"Success":"False"},"message":"Unknown error occurred"})"},
      {"error", R"({"isSuccess":"True"})", "",
       R"({"status":"success","method":"M","response":{"isSuccess":"True"},"message":"Operation completed successfully"})"},
      {"success", R"({"isSuccess":false})", "",
       R"({"status":"error","method":"M","response":{"isSuccess":false},"message":"Unknown error occurred"})"},
      {"success", R"({"success":"OK"})", "T",
       R"({"status":"success","method":"M","response":{"success":"OK"},"message":"T"})"},
      {"error", R"({"success":1})", "E",
       R"({"status":"error","method":"M","response":{"success":1},"message":"E"})"},
      {"success", R"({"success":"x","isSuccess":false})", "T",
       R"({"status":"success","method":"M","response":{"success":"x","isSuccess":false},"message":"T"})"},
      {"error", R"({"isSuccess":true,"errorCode":5})", "",
       R"({"status":"success","method":"M","response":{"isSuccess":true,"errorCode":5},"message":"Operation completed successfully"})"},
  });
}

// Error code members come last. "errorCode", "ErrorCode" or "resultCode" give success for 0 or "0"
// and error for other whole values such as "12", -3 or 1.0. Values it does not accept (0.5, true,
// "", "abc" or 12345678901234567890) keep the proposed status and message, and a null errorCode
// hides resultCode. The response keeps number texts such as 1.0 exactly as sent.
TEST(BuildResponse, ErrorCodeMembersDecideLast) {
  ExpectEnvelopes({
      {"error", R"({"errorCode":0})", "",
       R"({"status":"success","method":"M","response":{"errorCode":0},"message":"Operation completed successfully"})"},
      {"error", R"({"errorCode":"0"})", "",
       R"({"status":"success","method":"M","response":{"errorCode":"0"},"message":"Operation completed successfully"})"},
      {"success", R"({"ErrorCode":"12"})", "",
       R"({"status":"error","method":"M","response":{"ErrorCode":"12"},"message":"Unknown error occurred"})"},
      {"success", R"({"resultCode":-3})", "",
       R"({"status":"error","method":"M","response":{"resultCode":-3},"message":"Unknown error occurred"})"},
      {"success", R"({"errorCode":1.0})", "",
       R"({"status":"error","method":"M","response":{"errorCode":1.0},"message":"Unknown error occurred"})"},
      {"success", R"({"errorCode":12345678901234567890})", "T",
       R"({"status":"success","method":"M","response":{"errorCode":12345678901234567890},"message":"T"})"},
      {"success", R"({"errorCode":"abc"})", "T",
       R"({"status":"success","method":"M","response":{"errorCode":"abc"},"message":"T"})"},
      {"success", R"({"errorCode":0.5})", "T",
       R"({"status":"success","method":"M","response":{"errorCode":0.5},"message":"T"})"},
      {"success", R"({"errorCode":true})", "T",
       R"({"status":"success","method":"M","response":{"errorCode":true},"message":"T"})"},
      {"success", R"({"errorCode":null,"resultCode":1})", "T",
       R"({"status":"success","method":"M","response":{"errorCode":null,"resultCode":1},"message":"T"})"},
      {"success", R"({"errorCode":""})", "T",
       R"({"status":"success","method":"M","response":{"errorCode":""},"message":"T"})"},
  });
}

// A message member replaces the proposed message whatever JSON kind it holds (null, a number or an
// object), and even an empty text replaces the error default. "message" wins over "Message", and
// "ErrorMessage" or "errorMessage" wins over a description member written before it.
TEST(BuildResponse, MessageMemberOverridesWhateverItHolds) {
  ExpectEnvelopes({
      {"success", R"({"message":null})", "T",
       R"({"status":"success","method":"M","response":{"message":null},"message":null})"},
      {"success", R"({"Message":"m"})", "T",
       R"({"status":"success","method":"M","response":{"Message":"m"},"message":"m"})"},
      {"success", R"({"message":"a","Message":"b"})", "T",
       R"({"status":"success","method":"M","response":{"message":"a","Message":"b"},"message":"a"})"},
      {"success", R"({"Description":"d","ErrorMessage":"e"})", "T",
       R"({"status":"success","method":"M","response":{"Description":"d","ErrorMessage":"e"},"message":"e"})"},
      {"success", R"({"description":"d","errorMessage":7})", "T",
       R"({"status":"success","method":"M","response":{"description":"d","errorMessage":7},"message":7})"},
      {"success", R"({"description":{"a":[1]}})", "T",
       R"({"status":"success","method":"M","response":{"description":{"a":[1]}},"message":{"a":[1]}})"},
      {"success", R"({"status":false,"message":""})", "T",
       R"({"status":"error","method":"M","response":{"status":false,"message":""},"message":""})"},
  });
}

// An answer that is no object is placed under "response" unread, so an array holding
// "status":false leaves the status as proposed. The text "null" still gives a "response" member,
// unlike a row with no answer.
TEST(BuildResponse, NonObjectAnswersAreWrappedAsGiven) {
  ExpectEnvelopes({
      {"success", R"([{"status":false,"message":"x"}])", "T",
       R"({"status":"success","method":"M","response":[{"status":false,"message":"x"}],"message":"T"})"},
      {"success", R"([])", "",
       R"({"status":"success","method":"M","response":[],"message":"Operation completed successfully"})"},
      {"error", R"("text")", "",
       R"({"status":"error","method":"M","response":"text","message":"Unknown error occurred"})"},
      {"success", R"(null)", "T",
       R"({"status":"success","method":"M","response":null,"message":"T"})"},
      {"success", R"({})", "T", R"({"status":"success","method":"M","response":{},"message":"T"})"},
  });
}

// An error is never explained with the success text the command proposed.
TEST(BuildResponse, ErrorFromAnswerNeverCarriesSuccessText) {
  // Only a switch from success to error drops the proposed text for the default. A proposed error
  // text stays when the answer confirms the error, and also when "status":true turns the proposed
  // error into success.
  ExpectEnvelopes({
      {"success", R"({"status":false})", "Invoice created successfully",
       R"({"status":"error","method":"M","response":{"status":false},"message":"Unknown error occurred"})"},
      {"success", R"({"errorCode":5})", "Invoice created successfully",
       R"({"status":"error","method":"M","response":{"errorCode":5},"message":"Unknown error occurred"})"},
      {"success", R"({"isSuccess":"false"})", "Invoice created successfully",
       R"({"status":"error","method":"M","response":{"isSuccess":"false"},"message":"Unknown error occurred"})"},
      {"error", R"({"status":"failed"})", "Request failed",
       R"({"status":"error","method":"M","response":{"status":"failed"},"message":"Request failed"})"},
      {"error", R"({"status":true})", "Request failed",
       R"({"status":"success","method":"M","response":{"status":true},"message":"Request failed"})"},
  });
}

} // namespace
} // namespace vx
