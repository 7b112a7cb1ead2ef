#pragma once
// The generic command road: recognise a command's area by its name prefix and hand it to that
// area's handler.
#include "runtime/json/value.h"

#include <string_view>

namespace vx {

// Runs the command `method` with the host's token and JSON parameters against baseUrl (the
// production base URL when empty). Always answers with a JSON object: the command's envelope, or
// {"status":"error","message":...} for an unknown prefix, an unknown command of a known area,
// or a failure outside the commands. The reply stays a tree until it is delivered, so that a
// large one is written once, straight into the form its reader takes.
json::ValuePtr HandleApiCall(std::string_view method, std::string_view token,
                             std::string_view jsonParams, std::string_view baseUrl);

// {"status":"error","message":<message>}.
json::ValuePtr BareErrorReply(std::string_view message);

} // namespace vx
