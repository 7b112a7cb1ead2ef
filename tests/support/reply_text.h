#pragma once
// Replies of the generic call as the text the host receives (in UTF-8), for comparing whole.
#include "handlers/dispatcher.h"
#include "runtime/json/value.h"

#include <string>
#include <string_view>

namespace vx::test {

// "" for no reply (a name no command row has).
inline std::string ReplyText(const json::ValuePtr& reply) {
  return reply ? json::Write(*reply) : std::string();
}

inline std::string ApiCallText(std::string_view method, std::string_view token,
                               std::string_view jsonParams, std::string_view baseUrl) {
  return ReplyText(HandleApiCall(method, token, jsonParams, baseUrl));
}

} // namespace vx::test
