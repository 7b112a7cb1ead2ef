/*
 * Helpers for command tests. Each harness run notes the server's request count before the call and
 * afterwards cuts the server's full request log down to the requests that arrived since.
 * CommandHeaders filters a recorded request's headers down to the pattern's four. JsonQuote and
 * ExpectedReply build the exact envelope text a command must return, for byte-for-byte comparison.
 */
#include "support/command_harness.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <strings.h>

namespace vx::test {

CommandHarness& CommandHarness::Answer(std::string path, Reply reply) {
  server_.Route(std::move(path), std::move(reply));
  return *this;
}

CommandResult CommandHarness::Collect(std::string reply, std::size_t before) const {
  CommandResult result{std::move(reply), server_.Requests()};
  // Drops the first `before` entries, clamped to the log size. For example, a count of 3 before
  // the call and 4 after keeps just the one request of this call.
  result.requests.erase(result.requests.begin(),
                        result.requests.begin() +
                            static_cast<std::ptrdiff_t>(std::min(before, result.requests.size())));
  return result;
}

HeaderFields CommandHeaders(const RecordedRequest& request) {
  static constexpr std::array<const char*, 4> kNames = {"Authorization", "Header", "Content-Type",
                                                        "Accept"};
  HeaderFields picked;
  // Looping over the received headers first keeps their received order and spelling; any name
  // matching case-insensitively is kept, repeats included.
  for (const auto& [name, value] : request.headers) {
    for (const char* wanted : kNames) {
      if (strcasecmp(name.c_str(), wanted) == 0)
        picked.emplace_back(name, value);
    }
  }
  return picked;
}

std::string JsonQuote(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      if (static_cast<unsigned char>(c) < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
        out += escaped;
      } else {
        out += c;
      }
    }
  }
  return out + "\"";
}

std::string ExpectedReply(std::string_view status, std::string_view method,
                          std::optional<std::string_view> responseJson, std::string_view message) {
  std::string out = "{\"status\":" + JsonQuote(status) + ",\"method\":" + JsonQuote(method);
  // responseJson goes in unquoted and must already be JSON text. With nullopt, the "response"
  // member is left out entirely.
  if (responseJson)
    out += ",\"response\":" + std::string(*responseJson);
  return out + ",\"message\":" + JsonQuote(message) + "}";
}

} // namespace vx::test
