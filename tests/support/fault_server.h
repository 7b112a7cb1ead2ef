#pragma once
// FaultServer: a bare TCP server on 127.0.0.1 that misbehaves on purpose below HTTP, where an
// HTTP server library would not let a test go: resets, half-sent bodies, drips, silence,
// oversized heads. Each accepted connection reads the request (head and Content-Length body),
// records it, and hands the socket to the test's script.
//
//   vx::test::FaultServer server([](vx::test::FaultConnection& c) {
//     c.Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf");
//     c.Reset();
//   });
//
// The destructor stops accepting, wakes scripts that wait (Wait returns false) and joins them.
#include "support/socket.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vx::test {

class FaultConnection {
public:
  FaultConnection(SocketHandle socket, const std::atomic<bool>& stopping, std::mutex& mutex,
                  std::condition_variable& wake)
      : socket_(socket), stopping_(stopping), mutex_(mutex), wake_(wake) {}

  // Writes all bytes (false when the peer has gone).
  bool Send(std::string_view bytes);
  // Sleeps for the time given; false when the server stops first.
  bool Wait(std::chrono::milliseconds time);
  // Waits until the peer closes the connection or the server stops; sends nothing.
  void WaitForPeerClose();
  // Closes with a TCP reset instead of an orderly close.
  void Reset();

private:
  SocketHandle socket_;
  const std::atomic<bool>& stopping_;
  std::mutex& mutex_;
  std::condition_variable& wake_;
};

class FaultServer {
public:
  using Script = std::function<void(FaultConnection& connection)>;

  explicit FaultServer(Script script);
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  // "http://127.0.0.1:<port>/"
  std::string BaseUrl() const;
  // The request heads (request line and header lines) received so far, in order.
  std::vector<std::string> RequestHeads() const;

private:
  void AcceptLoop();
  void Serve(SocketHandle socket);

  Script script_;
  SocketHandle listener_ = kNoSocket;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::string> heads_;
  std::vector<SocketHandle> sockets_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

} // namespace vx::test
