#pragma once
// LoopbackServer: a real HTTP/1.1 server on 127.0.0.1 at an ephemeral port, run in-process by
// a test. It records every request it receives, byte for byte, and answers from scripted
// routes.
//
//   vx::test::LoopbackServer server;                       // listening once constructed
//   server.Route("/api/x", vx::test::Reply::Json(R"({"a":1})"));
//   ... call server.BaseUrl() + "api/x" ...
//   auto seen = server.Requests();                          // method, target, headers, body, raw
//
// It is a small socket server of its own (POSIX sockets or Winsock, one thread per connection), so
// that what the tests need of it does not rest on another library's internals. Every connection
// carries one exchange and is then closed ("Connection: close"). A request is read up to the
// end of its head and then its body by "Content-Length" (or "Transfer-Encoding: chunked").
// Routes match the request path exactly (the query is ignored), whatever the method; a path
// without a route gets 404 with an empty body. A reply may also close the connection without
// an answer, hang until the server stops, or send bytes exactly as given (Reply::Raw), which
// is how a test shows the client a malformed or cut-off answer. All members are thread-safe.
// The destructor stops the server, also releasing requests held by Reply::NeverAnswer.
#include "support/socket.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx::test {

using HeaderFields = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
  std::string method;
  std::string target;   // path and query as sent
  HeaderFields headers; // names and values as received, in the order received
  std::string body;     // the body as received (chunks joined)
  std::string raw;      // every byte received on the connection: request line, head and body

  // The first value of a header (name compared without regard to case), or nullopt.
  std::optional<std::string> Header(std::string_view name) const;
  std::vector<std::string> HeaderNames() const;
};

struct Reply {
  enum class Action {
    Answer, // send status, headers and body
    Close,  // close the connection without sending anything
    Hang,   // send nothing until the server stops
    Raw,    // send body exactly as given (status line and head included), then close
  };

  int status = 200;
  HeaderFields headers;               // sent as given, besides Content-Length and Connection
  std::string body;                   // sent as given, byte for byte
  std::chrono::milliseconds delay{0}; // wait before acting
  Action action = Action::Answer;

  // status with "Content-Type: application/json".
  static Reply Json(std::string body, int status = 200);
  // status with an optional "Location" (none when location is empty).
  static Reply Redirect(int status, std::string location);
  // plain compressed by the format "gzip" or "deflate" (zlib stream) names, letter case
  // ignored, and sent with "Content-Encoding: <encoding>" exactly as given.
  static Reply Compressed(std::string_view encoding, std::string_view plain);
  static Reply CloseConnection();
  static Reply NeverAnswer();
  // bytes sent as they are, with nothing added, and the connection closed after them.
  static Reply Raw(std::string bytes);

  Reply& WithHeader(std::string name, std::string value);
};

class LoopbackServer {
public:
  using Handler = std::function<Reply(const RecordedRequest&)>;

  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const;
  // "http://127.0.0.1:<port>/"
  std::string BaseUrl() const;
  // BaseUrl() joined with path ("/a" and "a" both give ".../a").
  std::string Url(std::string_view path) const;

  // Answers every request to path with reply (replacing an earlier route of that path).
  void Route(std::string path, Reply reply);
  // Answers every request to path with what handler returns; it runs on the server's threads.
  void Route(std::string path, Handler handler);

  // The requests received so far, in order of arrival.
  std::vector<RecordedRequest> Requests() const;
  std::size_t RequestCount() const;

  void Stop();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// An address on 127.0.0.1 where connecting is refused: a socket bound to it that never listens.
// The port stays taken while the object lives, so no other test's server can pick it up.
class UnreachableEndpoint {
public:
  UnreachableEndpoint();
  ~UnreachableEndpoint();
  UnreachableEndpoint(const UnreachableEndpoint&) = delete;
  UnreachableEndpoint& operator=(const UnreachableEndpoint&) = delete;

  // "http://127.0.0.1:<port>/"
  std::string BaseUrl() const;

private:
  SocketHandle socket_ = kNoSocket;
  int port_ = 0;
};

} // namespace vx::test
