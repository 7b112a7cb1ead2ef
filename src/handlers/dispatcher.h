#pragma once
// The generic command road: recognise a command's area by its name prefix and hand it to that
// area's handler.
#include <string>
#include <string_view>

namespace vx {

// Runs the command `method` with the host's token and JSON parameters against baseUrl (the
// production base URL when empty). Always answers with JSON text: the command's envelope, or
// {"status":"error","message":...} for an unknown prefix, an unknown command of a known area,
// or a failure outside the commands.
std::string HandleApiCall(std::string_view method, std::string_view token,
                          std::string_view jsonParams, std::string_view baseUrl);

// {"status":"error","message":<message>} as compact JSON text.
std::string ErrorReplyText(std::string_view message);

} // namespace vx
