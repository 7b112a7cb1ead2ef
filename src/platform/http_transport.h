#pragma once
// The HTTP transport port: one exchange per Send, nothing followed, nothing reused.
//
// Adapters (libcurl on POSIX) keep automatic redirects off, allow only http and https, send no
// "Accept-Encoding" (bodies arrive as the server sent them), use the system's CA store and proxy
// settings, and always verify certificates and host names.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx::platform {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpTimeouts {
  std::chrono::seconds connect{60};
  // The exchange fails when less than one byte per second moves for this long.
  std::chrono::seconds idle{60};
};

struct HttpRequest {
  std::string method;
  std::string url;
  HeaderList headers; // sent in this order
  std::string body;   // empty: no body
  HttpTimeouts timeouts;
  // A larger answer body fails the exchange with HttpTransportError.
  std::size_t maxBodyBytes = 256u << 20;
  // The CA certificates to trust (PEM file) instead of the system store, for local test servers;
  // empty: the system store. Verification stays on either way.
  std::string caFile;
};

// Room a transport leaves after a body of announced length, so that a JSON answer can be read
// where it lies (the reader needs a few bytes of padding after the text).
inline constexpr std::size_t kBodySpareBytes = 16;

// The most a transport sets aside for a body before its bytes arrive. An announced length is
// only the server's word: a few bytes announced as hundreds of megabytes must not take them from
// the host (a 32-bit one has 2 GB of address space in all).
inline constexpr std::size_t kFirstBodyBlock = std::size_t{1} << 20;

struct HttpResponse {
  int status = 0;
  HeaderList headers; // of the final answer, in the order received
  // The bytes as received, held in a string so that a text answer is handed on without a copy.
  std::string body;
};

// Connection, name resolution, TLS, time-out and size failures, with the adapter's message.
class HttpTransportError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Appends one piece of an answer's body as it arrives. The room grows by half of itself (at least
// to what the piece needs), and with an announced length (0: none) starts at up to
// kFirstBodyBlock and ends at that length plus kBodySpareBytes, so that an answer that keeps to
// its announced length, whatever that length, ends in one block of its exact size with the spare
// bytes after it. Without an announced length, or past it, no spare bytes are promised. A failed
// allocation raises HttpTransportError.
void AppendBodyPiece(std::string& body, std::string_view piece, std::uint64_t announced);

class HttpTransport {
public:
  virtual ~HttpTransport() = default;
  virtual HttpResponse Send(const HttpRequest& request) = 0;
};

// A new transport (one platform client) for one exchange.
std::unique_ptr<HttpTransport> CreateHttpTransport();

} // namespace vx::platform
