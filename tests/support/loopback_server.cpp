#include "support/loopback_server.h"

#include "runtime/rest/ascii.h"
#include "support/compress.h"
#include "support/socket.h"

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vx::test {
namespace {

// A connected socket, closed when it goes.
class ConnectedSocket {
public:
  explicit ConnectedSocket(SocketHandle fd) noexcept : fd_(fd) {}
  // Copying is deleted, so exactly one owner closes the descriptor, on every return path of Serve.
  ~ConnectedSocket() {
    if (fd_ != kNoSocket)
      CloseSocket(fd_);
  }
  ConnectedSocket(const ConnectedSocket&) = delete;
  ConnectedSocket& operator=(const ConnectedSocket&) = delete;
  SocketHandle Fd() const noexcept { return fd_; }

private:
  SocketHandle fd_;
};

// Sends all bytes; false when the peer has gone.
bool SendAll(SocketHandle fd, std::string_view bytes) {
  // send may accept fewer bytes than asked, so the loop resends the rest; a zero or failed send
  // means the peer is gone.
  while (!bytes.empty()) {
    const auto n = ::send(fd, bytes.data(), bytes.size(), kNoSignal);
#ifndef _WIN32
    if (n < 0 && errno == EINTR)
      continue;
#endif
    if (n <= 0)
      return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Statuses not listed still get a well-formed status line, e.g. 418 gives "HTTP/1.1 418 Status".
const char* ReasonPhrase(int status) {
  switch (status) {
  case 200:
    return "OK";
  case 301:
    return "Moved Permanently";
  case 302:
    return "Found";
  case 303:
    return "See Other";
  case 307:
    return "Temporary Redirect";
  case 308:
    return "Permanent Redirect";
  case 400:
    return "Bad Request";
  case 404:
    return "Not Found";
  case 500:
    return "Internal Server Error";
  default:
    return "Status";
  }
}

std::string AnswerBytes(const Reply& reply) {
  std::string out =
      "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) + "\r\n";
  for (const auto& [name, value] : reply.headers)
    out += name + ": " + value + "\r\n";
  // Content-Length always comes from the body itself, e.g. a body of "{}" gives "Content-Length:
  // 2", and every answer ends the connection.
  out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
  return out + reply.body;
}

// from_chars stops at the first character that is not a digit of the base, so "1a" reads as 1 in
// base 10 but 26 in base 16; an empty text, a sign or an overflowing value gives nullopt.
std::optional<std::size_t> ParseSize(std::string_view text, int base) {
  text = TrimSpaces(text);
  std::size_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end == text.data())
    return std::nullopt;
  return value;
}

// Reads one request from a connection, keeping every byte received.
class RequestReader {
public:
  RequestReader(SocketHandle fd, const std::atomic<bool>& stopped) : fd_(fd), stopped_(stopped) {}

  // The request, or nullopt when the connection ends (or the server stops) before it is whole.
  std::optional<RecordedRequest> Read() {
    std::size_t headEnd;
    // raw_ keeps everything received, so bytes that arrived with the head and belong to the body
    // are already in it.
    while ((headEnd = raw_.find("\r\n\r\n")) == std::string::npos) {
      if (!Receive())
        return std::nullopt;
    }
    RecordedRequest request;
    std::string_view head(raw_.data(), headEnd);
    const auto lineEnd = head.find("\r\n");
    std::string_view line = head.substr(0, lineEnd);
    const auto space = line.find(' ');
    const auto lastSpace = line.rfind(' ');
    // The request line needs at least two spaces; "GET /" yields nullopt, and Serve then closes
    // without recording anything.
    if (space == std::string_view::npos || lastSpace == space)
      return std::nullopt;
    request.method = std::string(line.substr(0, space));
    // The target lies between the first and last space, e.g. "GET /a?b HTTP/1.1" gives "/a?b".
    request.target = std::string(line.substr(space + 1, lastSpace - space - 1));
    for (head.remove_prefix(lineEnd == std::string_view::npos ? head.size() : lineEnd + 2);
         !head.empty();) {
      const auto end = head.find("\r\n");
      line = head.substr(0, end);
      head.remove_prefix(end == std::string_view::npos ? head.size() : end + 2);
      // Header lines without a colon are dropped silently.
      if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        request.headers.emplace_back(std::string(line.substr(0, colon)),
                                     std::string(TrimSpaces(line.substr(colon + 1))));
      }
    }
    // The body starts right after the four bytes of the blank line; chunked encoding wins over
    // Content-Length, and with neither the body stays empty.
    std::size_t at = headEnd + 4;
    const auto chunked = request.Header("Transfer-Encoding");
    if (chunked && EqualsIgnoreCase(TrimSpaces(*chunked), "chunked")) {
      if (!ReadChunks(at, request.body))
        return std::nullopt;
    } else if (const auto length = request.Header("Content-Length")) {
      const auto size = ParseSize(*length, 10);
      if (!size || !Need(at + *size))
        return std::nullopt;
      request.body = raw_.substr(at, *size);
    }
    // raw_ may hold bytes past the body when the client sent more than it declared.
    request.raw = raw_;
    return request;
  }

private:
  // Reads more bytes; false at the end of the connection or when the server stops.
  bool Receive() {
    char buffer[64 * 1024];
    while (!stopped_) {
      pollfd pfd{fd_, POLLIN, 0};
      // A 50 ms poll instead of a blocking recv lets the loop notice the stopped flag, so Stop can
      // join this thread.
      const int ready = PollSockets(&pfd, 1, 50);
      if (ready < 0)
        return false;
      if (ready <= 0)
        continue;
      const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
#ifndef _WIN32
      if (n < 0 && errno == EINTR)
        continue;
#endif
      // A return of zero means the peer closed its side.
      if (n <= 0)
        return false;
      raw_.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    return false;
  }

  // Receives until raw_ holds at least size bytes in total, counted from the start of the
  // connection.
  bool Need(std::size_t size) {
    while (raw_.size() < size) {
      if (!Receive())
        return false;
    }
    return true;
  }

  // "<hex size>[;ext]\r\n<data>\r\n" until a zero size, then trailers and an empty line.
  bool ReadChunks(std::size_t at, std::string& body) {
    for (;;) {
      std::size_t lineEnd;
      while ((lineEnd = raw_.find("\r\n", at)) == std::string::npos) {
        if (!Receive())
          return false;
      }
      std::string_view sizeText(raw_.data() + at, lineEnd - at);
      // Chunk extensions after ';' are dropped, e.g. "1a;x" reads as size 26.
      sizeText = sizeText.substr(0, sizeText.find(';'));
      const auto size = ParseSize(sizeText, 16);
      if (!size)
        return false;
      at = lineEnd + 2;
      if (*size == 0) {
        // Searching from lineEnd lets the CRLF of the "0" line count, so "0\r\n\r\n" with no
        // trailers ends at once; trailers are waited for but not parsed.
        while (raw_.find("\r\n\r\n", lineEnd) == std::string::npos) {
          if (!Receive())
            return false;
        }
        return true;
      }
      // The CRLF after each chunk's data is required to arrive but is skipped without being
      // checked.
      if (!Need(at + *size + 2))
        return false;
      body.append(raw_, at, *size);
      at += *size + 2;
    }
  }

  SocketHandle fd_;
  const std::atomic<bool>& stopped_;
  std::string raw_;
};

} // namespace

// Returns the first match only when a header repeats.
std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name))
      return value;
  }
  return std::nullopt;
}

std::vector<std::string> RecordedRequest::HeaderNames() const {
  std::vector<std::string> names;
  for (const auto& header : headers)
    names.push_back(header.first);
  return names;
}

Reply Reply::Json(std::string body, int status) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply.WithHeader("Content-Type", "application/json");
}

Reply Reply::Redirect(int status, std::string location) {
  Reply reply;
  reply.status = status;
  if (!location.empty())
    reply.WithHeader("Location", std::move(location));
  return reply;
}

Reply Reply::Compressed(std::string_view encoding, std::string_view plain) {
  Reply reply;
  // Only "gzip" in any letter case selects gzip; every other name, "deflate" included, gets a zlib
  // stream.
  reply.body = Compress(plain, EqualsIgnoreCase(encoding, "gzip") ? CompressedForm::Gzip
                                                                  : CompressedForm::Zlib);
  return reply.WithHeader("Content-Encoding", std::string(encoding));
}

Reply Reply::CloseConnection() {
  Reply reply;
  reply.action = Action::Close;
  return reply;
}

Reply Reply::NeverAnswer() {
  Reply reply;
  reply.action = Action::Hang;
  return reply;
}

Reply Reply::Raw(std::string bytes) {
  Reply reply;
  reply.body = std::move(bytes);
  reply.action = Action::Raw;
  return reply;
}

Reply& Reply::WithHeader(std::string name, std::string value) {
  headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

struct LoopbackServer::Impl {
  struct Connection {
    std::thread thread;
    std::atomic<bool> done{false};
  };

  SocketHandle listener = kNoSocket;
  SocketHandle wakeRead = kNoSocket;
  SocketHandle wakeWrite = kNoSocket;
  int port = 0;
  std::thread acceptor;
  std::atomic<bool> stopped{false};

  mutable std::mutex mutex;
  std::condition_variable stopping;
  std::map<std::string, Handler, std::less<>> routes;
  std::vector<RecordedRequest> requests;
  // A list keeps each Connection's address stable while others are added or erased, which the
  // thread lambda needs because it captures &connection.
  std::list<Connection> connections; // touched by the acceptor thread and Stop only

  void Accept() {
    for (;;) {
      pollfd fds[2] = {{listener, POLLIN, 0}, {wakeRead, POLLIN, 0}};
      // The infinite timeout is ended by the wake byte Stop writes to the socket pair.
      if (PollSockets(fds, 2, -1) < 0)
        return;
      if (stopped || fds[1].revents != 0)
        return;
      const SocketHandle fd = ::accept(listener, nullptr, nullptr);
      // A failed accept is retried; the loop ends only through poll failure, the stopped flag or
      // the wake socket.
      if (fd == kNoSocket)
        continue;
      // Finished threads are joined here so that a long test does not pile up dead threads.
      ReapFinished();
      Connection& connection = connections.emplace_back();
      connection.thread = std::thread([this, fd, &connection] {
        Serve(fd);
        connection.done = true;
      });
    }
  }

  void ReapFinished() {
    for (auto it = connections.begin(); it != connections.end();) {
      if (it->done) {
        it->thread.join();
        it = connections.erase(it);
      } else {
        ++it;
      }
    }
  }

  void Serve(SocketHandle fd) {
    const ConnectedSocket socket(fd);
    RequestReader reader(fd, stopped);
    std::optional<RecordedRequest> seen = reader.Read();
    if (!seen)
      return;
    const std::string_view target = seen->target;
    const std::string_view path = target.substr(0, target.find('?'));
    Handler handler;
    {
      std::lock_guard lock(mutex);
      // The request is recorded before its handler runs, also when no route matches; the handler
      // is copied out under the lock and called without it, so it may itself call Requests or
      // Route.
      requests.push_back(*seen);
      if (auto it = routes.find(path); it != routes.end())
        handler = it->second;
    }
    // Without a route the answer is 404 with an empty body.
    Reply reply = handler ? handler(*seen) : Reply{404, {}, {}, {}, Reply::Action::Answer};
    {
      // Waits out the delay (or until the server stops for Hang), cut short when it stops.
      std::unique_lock lock(mutex);
      const auto wake = [&] { return stopped.load(); };
      if (reply.action == Reply::Action::Hang) {
        // A hang ends only when the server stops and then sends nothing, the same as Close.
        stopping.wait(lock, wake);
        reply.action = Reply::Action::Close;
      } else if (reply.delay.count() > 0) {
        // The delay is cut short by Stop, but the reply is still sent afterwards.
        stopping.wait_for(lock, reply.delay, wake);
      }
    }
    if (reply.action == Reply::Action::Answer)
      SendAll(fd, AnswerBytes(reply));
    else if (reply.action == Reply::Action::Raw)
      SendAll(fd, reply.body);
    ::shutdown(fd, kShutBoth);
  }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  StartSockets();
  SocketHandle wake[2];
  if (!MakeSocketPair(wake))
    throw std::runtime_error("loopback server: cannot make a wake-up socket pair");
  impl.wakeRead = wake[0];
  impl.wakeWrite = wake[1];
  // Port 0 lets the system pick a free port, which getsockname then reads back.
  impl.listener = ::socket(AF_INET, SOCK_STREAM | kCloseOnExec, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (impl.listener == kNoSocket ||
      ::bind(impl.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(impl.listener, SOMAXCONN) != 0 ||
      ::getsockname(impl.listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // The acceptor is not started yet, so Stop only closes whatever sockets were made.
    Stop();
    throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
  }
  impl.port = ntohs(address.sin_port);
  // The lambda holds the Impl by reference; it lives behind impl_, so its address stays fixed.
  impl.acceptor = std::thread([&impl] { impl.Accept(); });
}

LoopbackServer::~LoopbackServer() {
  Stop();
}

void LoopbackServer::Stop() {
  Impl& impl = *impl_;
  {
    std::lock_guard lock(impl.mutex);
    // Makes Stop idempotent: the destructor's call after an explicit Stop returns here.
    if (impl.stopped && !impl.acceptor.joinable() && impl.listener == kNoSocket)
      return;
    impl.stopped = true;
  }
  impl.stopping.notify_all();
  if (impl.wakeWrite != kNoSocket) {
    const char byte = 0;
    [[maybe_unused]] const auto n = ::send(impl.wakeWrite, &byte, 1, kNoSignal);
  }
  if (impl.acceptor.joinable())
    impl.acceptor.join();
  // Connection threads end once stopped is set: Receive polls it every 50 ms and the condition
  // variable waits test it.
  for (Impl::Connection& connection : impl.connections)
    connection.thread.join();
  impl.connections.clear();
  // Each handle is reset to kNoSocket so that a later Stop sees nothing left to close.
  for (SocketHandle* fd : {&impl.listener, &impl.wakeRead, &impl.wakeWrite}) {
    if (*fd != kNoSocket)
      CloseSocket(*fd);
    *fd = kNoSocket;
  }
}

int LoopbackServer::Port() const {
  return impl_->port;
}

std::string LoopbackServer::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + "/";
}

std::string LoopbackServer::Url(std::string_view path) const {
  // Only one leading slash is removed, so "//a" gives ".../" followed by "/a".
  if (!path.empty() && path.front() == '/')
    path.remove_prefix(1);
  return BaseUrl() + std::string(path);
}

void LoopbackServer::Route(std::string path, Reply reply) {
  // The reply is captured once and copied for every request.
  Route(std::move(path), [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void LoopbackServer::Route(std::string path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes.insert_or_assign(std::move(path), std::move(handler));
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

std::size_t LoopbackServer::RequestCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests.size();
}

UnreachableEndpoint::UnreachableEndpoint() {
  StartSockets();
  // The socket is bound to a system-chosen port but never listens, so connecting to it is refused
  // while the port stays held.
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (socket_ == kNoSocket ||
      ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (socket_ != kNoSocket)
      CloseSocket(socket_);
    throw std::runtime_error("unreachable endpoint: cannot bind 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
}

UnreachableEndpoint::~UnreachableEndpoint() {
  CloseSocket(socket_);
}

std::string UnreachableEndpoint::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

} // namespace vx::test
