#pragma once
// The reply envelope every command answers with: {"status","method","response","message"}.
#include "runtime/json/value.h"

#include <string_view>

namespace vx {

// Builds the envelope from a proposed status ("success" or "error"), the operation name, the
// service's answer (taken over; nullptr for none) and a proposed message. When the answer is a
// JSON object, its own status-like and message-like members override the proposed ones.
json::ValuePtr BuildResponse(std::string_view status, std::string_view method,
                             json::ValuePtr response, std::string_view message);

} // namespace vx
