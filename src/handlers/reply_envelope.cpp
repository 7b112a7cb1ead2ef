/*
 * Builds the reply envelope, letting a service answer that is a JSON object override the proposed
 * status and message. AnswerStatus reads the first present status-like group from the answer.
 * BuildResponse then picks the message in four tiers: the answer's own message member, then an
 * error fallback, then the proposed text, then a default. The envelope's keys are always emitted
 * in the order status, method, response, message, and response is left out when null.
 */
#include "handlers/reply_envelope.h"

#include "runtime/json/json_wrapper.h"

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace vx {
namespace {

using json::Value;

// resultStatus points either at these constants or at the caller's status view, so the emitted
// text is one of "success", "error" or whatever the caller proposed.
constexpr std::string_view kSuccess = "success";
constexpr std::string_view kError = "error";

// The first member present among the names, in the order given.
const Value* FirstPresent(const Value& object, std::initializer_list<std::string_view> names) {
  // Names are checked in list order, so "status" beats "Status" when both are present.
  for (std::string_view name : names) {
    if (const Value* value = object.Find(name))
      return value;
  }
  return nullptr;
}

bool IsStringIn(const Value& value, std::initializer_list<std::string_view> texts) {
  if (!value.IsString())
    return false;
  for (std::string_view text : texts) {
    if (value.Text() == text)
      return true;
  }
  return false;
}

// JSON true/false or their texts; nullopt for anything else.
std::optional<bool> BooleanLike(const Value& value) {
  // Only the exact texts "true", "True", "false" and "False" count. Numbers such as 1 or 0 return
  // nullopt here.
  if (value.IsTrue() || IsStringIn(value, {"true", "True"}))
    return true;
  if (value.GetKind() == json::Kind::False || IsStringIn(value, {"false", "False"}))
    return false;
  return std::nullopt;
}

std::optional<bool> StatusGroup(const Value& value) {
  if (auto flag = BooleanLike(value))
    return flag;
  // The Boolean forms are tried first, so the text "true" is taken as success before this list is
  // checked.
  if (IsStringIn(value, {"success", "Success", "OK"}))
    return true;
  if (IsStringIn(value, {"error", "Error", "failed", "Failed"}))
    return false;
  return std::nullopt;
}

// A decimal integer code: 0 means success, anything else an error. Text that is not an
// integer (booleans, fractions, containers, numbers beyond 64 bits) decides nothing.
std::optional<bool> ErrorCodeGroup(const Value& value) {
  std::string text;
  if (value.IsString()) {
    text = value.Text();
  } else if (value.IsNumber()) {
    text = json::NumberText(value.Text());
  } else {
    return std::nullopt;
  }
  std::string_view digits = text;
  // The leading '+' is dropped because std::from_chars rejects it. So "+0" gives 0 and success,
  // "007" gives 7 and error, and a lone "+" becomes empty and gives nullopt.
  if (!digits.empty() && digits.front() == '+')
    digits.remove_prefix(1);
  std::int64_t code = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
  // A partial parse, such as "1.5" stopping at '.', or an out-of-range value leaves the code
  // undecided.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return code == 0;
}

// The status the answer's members decide, or nullopt when they leave the proposed one. Only
// the first group present is consulted.
std::optional<bool> AnswerStatus(const Value& answer) {
  // A present but unrecognised value ends the search. For example,
  // {"status":"pending","success":true} returns nullopt, and the success member is never read.
  if (const Value* value = FirstPresent(answer, {"status", "Status"}))
    return StatusGroup(*value);
  if (const Value* value = FirstPresent(answer, {"success", "Success", "isSuccess"})) {
    return BooleanLike(*value);
  }
  if (const Value* value = FirstPresent(answer, {"errorCode", "ErrorCode", "resultCode"})) {
    return ErrorCodeGroup(*value);
  }
  return std::nullopt;
}

} // namespace

json::ValuePtr BuildResponse(std::string_view status, std::string_view method,
                             json::ValuePtr response, std::string_view message) {
  // An array, string or null answer overrides nothing, but it is still attached as "response".
  const Value* answer = response && response->IsObject() ? response.get() : nullptr;

  std::string_view resultStatus = status;
  if (answer) {
    if (auto success = AnswerStatus(*answer))
      resultStatus = *success ? kSuccess : kError;
  }

  json::ValuePtr messageValue;
  // The answer's own message member wins even on success, and it is cloned whatever its kind, so a
  // null or number passes through as is.
  if (const Value* own = answer
                             ? FirstPresent(*answer, {"message", "Message", "errorMessage",
                                                      "ErrorMessage", "description", "Description"})
                             : nullptr) {
    messageValue = own->Clone();
  } else if (resultStatus == kError) {
    // A success text must never explain an error.
    messageValue = Value::MakeString(
        status == kError && !message.empty() ? message : "Unknown error occurred");
  } else if (!message.empty()) {
    messageValue = Value::MakeString(message);
  } else {
    // This branch is reached only when resultStatus is not "error". A caller status other than
    // "success", which the answer left alone, still gets "Unknown error occurred".
    messageValue = Value::MakeString(resultStatus == kSuccess ? "Operation completed successfully"
                                                              : "Unknown error occurred");
  }

  auto envelope = Value::MakeObject();
  envelope->Add("status", Value::MakeString(resultStatus));
  envelope->Add("method", Value::MakeString(method));
  // The move happens after answer and its message are read. Answer points into the object that
  // response owns, so the move leaves it valid.
  if (response)
    envelope->Add("response", std::move(response));
  envelope->Add("message", std::move(messageValue));
  return envelope;
}

} // namespace vx
