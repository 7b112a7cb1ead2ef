#include "support/loopback_server.h"

#include "runtime/rest/ascii.h"

#include <algorithm>
#include <arpa/inet.h>
#include <condition_variable>
#include <httplib.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace vx::test {
namespace {

std::string Compress(std::string_view plain, int windowBits) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string out(deflateBound(&zs, plain.size()), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  zs.avail_in = static_cast<uInt>(plain.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END)
    throw std::runtime_error("deflate failed");
  return out;
}

// The request head's header lines, in order, from the raw bytes of the connection.
THeaders ParseHeaderLines(std::string_view raw) {
  THeaders headers;
  const auto headEnd = raw.find("\r\n\r\n");
  std::string_view head = raw.substr(0, headEnd);
  auto lineEnd = head.find("\r\n"); // skip the request line
  while (lineEnd != std::string_view::npos) {
    head.remove_prefix(lineEnd + 2);
    lineEnd = head.find("\r\n");
    std::string_view line = head.substr(0, lineEnd);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos)
      continue;
    headers.emplace_back(std::string(line.substr(0, colon)),
                         std::string(TrimSpaces(line.substr(colon + 1))));
  }
  return headers;
}

// A socket stream that keeps a copy of every byte read, so the request's header order (which
// httplib's header map loses) can be recovered.
class TRecordingStream final : public httplib::Stream {
public:
  explicit TRecordingStream(int sock) : sock_(sock) {}

  bool is_readable() const override { return Wait(POLLIN); }
  bool is_writable() const override { return Wait(POLLOUT); }
  ssize_t read(char* ptr, size_t size) override {
    if (!is_readable())
      return -1;
    const ssize_t n = ::recv(sock_, ptr, size, 0);
    if (n > 0)
      raw_.append(ptr, static_cast<size_t>(n));
    return n;
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable())
      return -1;
    return ::send(sock_, ptr, size, MSG_NOSIGNAL);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    Address(::getpeername, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    Address(::getsockname, ip, port);
  }
  socket_t socket() const override { return sock_; }
  const std::string& Raw() const { return raw_; }

private:
  bool Wait(short events) const {
    pollfd pfd{sock_, events, 0};
    return ::poll(&pfd, 1, 5000) > 0;
  }
  void Address(int (*query)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (query(sock_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
    ip = text;
    port = ntohs(addr.sin_port);
  }

  int sock_;
  std::string raw_;
};

thread_local TRecordingStream* currentStream = nullptr;

// httplib's server with one exchange per connection over a recording stream.
class TRecordingServer final : public httplib::Server {
private:
  bool process_and_close_socket(socket_t sock) override {
    TRecordingStream stream(sock);
    currentStream = &stream;
    bool closed = false;
    const bool ok = process_request(stream, true, closed, [](httplib::Request&) {});
    currentStream = nullptr;
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
  }
};

} // namespace

std::optional<std::string> TRecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name))
      return value;
  }
  return std::nullopt;
}

std::vector<std::string> TRecordedRequest::HeaderNames() const {
  std::vector<std::string> names;
  for (const auto& header : headers)
    names.push_back(header.first);
  return names;
}

TReply TReply::Json(std::string body, int status) {
  TReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply.WithHeader("Content-Type", "application/json");
}

TReply TReply::Redirect(int status, std::string location) {
  TReply reply;
  reply.status = status;
  if (!location.empty())
    reply.WithHeader("Location", std::move(location));
  return reply;
}

TReply TReply::Compressed(std::string_view encoding, std::string_view plain) {
  TReply reply;
  reply.body = EqualsIgnoreCase(encoding, "gzip") ? GzipBytes(plain) : ZlibBytes(plain);
  return reply.WithHeader("Content-Encoding", std::string(encoding));
}

TReply TReply::CloseConnection() {
  TReply reply;
  reply.action = Action::Close;
  return reply;
}

TReply TReply::NeverAnswer() {
  TReply reply;
  reply.action = Action::Hang;
  return reply;
}

TReply& TReply::WithHeader(std::string name, std::string value) {
  headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

std::string GzipBytes(std::string_view plain) {
  return Compress(plain, 15 + 16);
}
std::string ZlibBytes(std::string_view plain) {
  return Compress(plain, 15);
}

struct TLoopbackServer::Impl {
  TRecordingServer server;
  std::thread thread;
  int port = 0;

  mutable std::mutex mutex;
  std::condition_variable stopping;
  bool stopped = false;
  std::map<std::string, THandler, std::less<>> routes;
  std::vector<TRecordedRequest> requests;

  void Handle(const httplib::Request& req, httplib::Response& res) {
    TRecordedRequest seen{req.method, req.target, {}, req.body};
    if (currentStream != nullptr)
      seen.headers = ParseHeaderLines(currentStream->Raw());
    THandler handler;
    {
      std::lock_guard lock(mutex);
      requests.push_back(seen);
      if (auto it = routes.find(req.path); it != routes.end())
        handler = it->second;
    }
    TReply reply = handler ? handler(seen) : TReply{404, {}, {}, {}, TReply::Action::Answer};
    {
      // Waits out the delay (or forever for Hang), cut short when the server stops.
      std::unique_lock lock(mutex);
      const auto wake = [&] { return stopped; };
      if (reply.action == TReply::Action::Hang) {
        stopping.wait(lock, wake);
        reply.action = TReply::Action::Close;
      } else if (reply.delay.count() > 0) {
        stopping.wait_for(lock, reply.delay, wake);
      }
    }
    if (reply.action == TReply::Action::Close) {
      if (currentStream != nullptr)
        ::shutdown(currentStream->socket(), SHUT_RDWR);
      return;
    }
    res.status = reply.status;
    for (auto& [name, value] : reply.headers)
      res.headers.emplace(name, value);
    res.body = std::move(reply.body);
  }
};

TLoopbackServer::TLoopbackServer() : impl_(std::make_unique<Impl>()) {
  auto& server = impl_->server;
  server.new_task_queue = [] { return new httplib::ThreadPool(16); };
  const auto handler = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
    impl->Handle(req, res);
  };
  const std::string any = ".*";
  server.Get(any, handler).Post(any, handler).Put(any, handler).Patch(any, handler);
  server.Delete(any, handler).Options(any, handler);
  impl_->port = server.bind_to_any_port("127.0.0.1");
  if (impl_->port <= 0)
    throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
  impl_->thread = std::thread([&server] { server.listen_after_bind(); });
  while (!server.is_running())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TLoopbackServer::~TLoopbackServer() {
  Stop();
}

void TLoopbackServer::Stop() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopped = true;
  }
  impl_->stopping.notify_all();
  impl_->server.stop();
  if (impl_->thread.joinable())
    impl_->thread.join();
}

int TLoopbackServer::Port() const {
  return impl_->port;
}

std::string TLoopbackServer::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + "/";
}

std::string TLoopbackServer::Url(std::string_view path) const {
  if (!path.empty() && path.front() == '/')
    path.remove_prefix(1);
  return BaseUrl() + std::string(path);
}

void TLoopbackServer::Route(std::string path, TReply reply) {
  Route(std::move(path), [reply = std::move(reply)](const TRecordedRequest&) { return reply; });
}

void TLoopbackServer::Route(std::string path, THandler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes.insert_or_assign(std::move(path), std::move(handler));
}

std::vector<TRecordedRequest> TLoopbackServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

std::size_t TLoopbackServer::RequestCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests.size();
}

TUnreachableEndpoint::TUnreachableEndpoint() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (socket_ >= 0)
      ::close(socket_);
    throw std::runtime_error("unreachable endpoint: cannot bind 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
}

TUnreachableEndpoint::~TUnreachableEndpoint() {
  ::close(socket_);
}

std::string TUnreachableEndpoint::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

} // namespace vx::test
