#include "support/fault_server.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace vx::test {
namespace {

// The Content-Length of a request head, 0 when absent.
std::size_t ContentLength(const std::string& head) {
  // Only text after a CRLF is checked, so the request line never matches and each header line
  // does. For example, "POST / HTTP/1.1\r\ncontent-length: 12\r\n" gives 12, since strtoull skips
  // the leading space.
  std::size_t pos = 0;
  while ((pos = head.find("\r\n", pos)) != std::string::npos) {
    pos += 2;
    constexpr std::string_view kName = "content-length:";
    // Stops when fewer bytes remain than the name's length, for example at the final CRLF.
    if (head.size() - pos < kName.size())
      break;
    bool match = true;
    for (std::size_t i = 0; i < kName.size() && match; ++i)
      match =
          static_cast<char>(std::tolower(static_cast<unsigned char>(head[pos + i]))) == kName[i];
    if (match)
      return std::strtoull(head.c_str() + pos + kName.size(), nullptr, 10);
  }
  return 0;
}

} // namespace

bool FaultConnection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take only part of the bytes, so the loop drops what went out and retries; an error
    // or zero returns false.
    const auto sent = ::send(socket_, bytes.data(), bytes.size(), kNoSignal);
    if (sent <= 0)
      return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool FaultConnection::Wait(std::chrono::milliseconds time) {
  std::unique_lock lock(mutex_);
  // The predicate turns true once the server stops. Wait is therefore true after the full time
  // passes and false when cut short by stopping.
  return !wake_.wait_for(lock, time, [this] { return stopping_.load(); });
}

void FaultConnection::WaitForPeerClose() {
  char byte;
  while (!stopping_) {
    pollfd fd{socket_, POLLIN, 0};
    // Returns when recv reports the peer's close (0) or an error. A received byte is discarded and
    // waiting goes on.
    if (PollSockets(&fd, 1, 50) > 0 && ::recv(socket_, &byte, 1, 0) <= 0)
      return;
  }
}

void FaultConnection::Reset() {
  // Linger on with a zero timeout makes the later close in Serve abort the connection with a reset
  // instead of an orderly end.
  const linger hard{1, 0};
  ::setsockopt(socket_, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
  ::shutdown(socket_, kShutBoth);
}

FaultServer::FaultServer(Script script) : script_(std::move(script)) {
  StartSockets();
  listener_ = ::socket(AF_INET, SOCK_STREAM | kCloseOnExec, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zeroed address has port 0, so the system picks one, and getsockname reads it back into
  // address.
  if (listener_ == kNoSocket ||
      ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("fault server: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

FaultServer::~FaultServer() {
  {
    // Setting stopping_ under the same mutex that Wait holds keeps a Wait from checking the flag,
    // missing the notify and sleeping its full time.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  acceptor_.join();
  // The listener closes only after the acceptor has joined, so accept never runs on a closed
  // socket.
  CloseSocket(listener_);
  // The acceptor is already gone, so threads_ no longer grows; each join returns once that
  // connection's script returns.
  for (std::thread& thread : threads_)
    thread.join();
}

std::string FaultServer::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::vector<std::string> FaultServer::RequestHeads() const {
  std::lock_guard lock(mutex_);
  return heads_;
}

void FaultServer::AcceptLoop() {
  while (!stopping_) {
    pollfd fd{listener_, POLLIN, 0};
    if (PollSockets(&fd, 1, 50) <= 0)
      continue;
#ifdef _WIN32
    const SocketHandle socket = ::accept(listener_, nullptr, nullptr);
#else
    const SocketHandle socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
#endif
    if (socket == kNoSocket)
      continue;
    // threads_ is also read by the destructor, so additions happen under mutex_.
    std::lock_guard lock(mutex_);
    threads_.emplace_back([this, socket] { Serve(socket); });
  }
}

void FaultServer::Serve(SocketHandle socket) {
  std::string received;
  std::size_t headEnd = std::string::npos;
  char buffer[4096];
  // The head, then as much body as it announces.
  while (!stopping_) {
    // Done once the buffer holds the head, its 4-byte blank line and the announced body. For
    // example, headEnd 40 with Content-Length 10 needs 54 bytes. The +2 keeps the last header's
    // CRLF so ContentLength sees that header.
    if (headEnd != std::string::npos &&
        received.size() >= headEnd + 4 + ContentLength(received.substr(0, headEnd + 2)))
      break;
    pollfd fd{socket, POLLIN, 0};
    if (PollSockets(&fd, 1, 50) <= 0)
      continue;
    const auto got = ::recv(socket, buffer, sizeof buffer, 0);
    // Peer close or a receive error ends reading; without a complete head, no head is recorded and
    // the script does not run.
    if (got <= 0)
      break;
    received.append(buffer, static_cast<std::size_t>(got));
    if (headEnd == std::string::npos)
      headEnd = received.find("\r\n\r\n");
  }
  if (headEnd != std::string::npos) {
    {
      std::lock_guard lock(mutex_);
      // Heads are stored without the blank line, in the order their reading finished.
      heads_.push_back(received.substr(0, headEnd));
    }
    FaultConnection connection(socket, stopping_, mutex_, wake_);
    script_(connection);
  }
  CloseSocket(socket);
}

} // namespace vx::test
