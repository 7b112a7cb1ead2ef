/*
 * Holds the table lookup and the non-template steps that every command runner shares: token
 * stripping, the blank-parameter test, the throwing checks, the UBL data rewrite and the three
 * reply builders. Exceptions from ThrowInvalidJson or ThrowCheckFailed are caught by the runner
 * and become error envelopes naming row.method.
 */
#include "handlers/command_pattern.h"

#include "handlers/reply_envelope.h"
#include "runtime/json/json_wrapper.h"
#include "runtime/text/encoding.h"

#include <algorithm>
#include <stdexcept>

namespace vx {

json::ValuePtr RunCommandTable(std::span<const CommandRow> rows, IVornexaApiClient& client,
                               const std::string& authHeader, std::string_view jsonData,
                               std::string_view method) {
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [method](const CommandRow& r) { return r.name == method; });
  // A duplicated name only ever reaches its first row. No match answers nullptr, so the dispatcher
  // can report an unknown command.
  return row == rows.end() ? nullptr : row->run(*row, client, authHeader, jsonData);
}

namespace command {

std::string StripBearer(std::string_view authHeader) {
  constexpr std::string_view kBearer = "Bearer ";
  std::string token;
  token.reserve(authHeader.size());
  // Each pass copies the text up to the next "Bearer " and skips past it; for "Bearer Bearer abc"
  // the passes copy "" at 0 and "" at 7, then substr(14, npos-14) gives "abc".
  for (std::size_t at = 0;;) {
    const std::size_t found = authHeader.find(kBearer, at);
    token.append(authHeader.substr(at, found - at));
    if (found == std::string_view::npos)
      return token;
    at = found + kBearer.size();
  }
}

bool IsBlank(std::string_view text) {
  // An empty text counts as blank too, since all_of over no characters is true.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

void ThrowInvalidJson(const CommandRow& row) {
  const char* name = row.invalidJsonName ? row.invalidJsonName : row.method;
  throw std::runtime_error(std::string("Invalid JSON data for ") + name +
                           " or deserialization failed.");
}

void ThrowCheckFailed(const char* message) {
  throw std::runtime_error(message);
}

void RewriteUblData(json::Value& answer) {
  if (!answer.IsObject())
    return;
  const json::Value* data = answer.Find("data");
  if (data == nullptr)
    return;
  const std::string text = DefaultJsonWrapper().StringFromJsonValue(data);
  if (text.empty())
    return;
  // Removing before adding keeps a single "data" member.
  answer.Remove("data");
  answer.Add("data", json::Value::MakeString(text::BytesToBase64Lines(text)));
}

json::ValuePtr SuccessReply(const CommandRow& row, json::ValuePtr answer) {
  return BuildResponse("success", row.method, std::move(answer), row.successMessage);
}

json::ValuePtr NullAnswerReply(const CommandRow& row) {
  return BuildResponse("error", row.method, nullptr, "API response is null or invalid");
}

json::ValuePtr ErrorReply(const CommandRow& row, std::string_view message) {
  return BuildResponse("error", row.method, nullptr, message);
}

} // namespace command
} // namespace vx
