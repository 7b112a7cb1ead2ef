/*
 * Provides the socket helpers in a POSIX and a Winsock form. On Windows, Winsock starts once per
 * process, polling uses WSAPoll, and a socket pair is built by connecting two loopback TCP sockets
 * through a short-lived listener. Elsewhere poll is retried after EINTR and the pair comes from
 * socketpair over AF_UNIX with close-on-exec.
 */
#include "support/socket.h"

#include <mutex>
#include <stdexcept>

namespace vx::test {

#ifdef _WIN32

void StartSockets() {
  static std::once_flag once;
  // If startup throws, call_once leaves the flag unset, so the next call tries again.
  std::call_once(once, [] {
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0)
      throw std::runtime_error("cannot start Winsock");
  });
}

int PollSockets(pollfd* fds, unsigned count, int timeoutMs) {
  return ::WSAPoll(fds, count, timeoutMs);
}

void CloseSocket(SocketHandle socket) {
  ::closesocket(socket);
}

// Winsock has no socketpair(): a listener on 127.0.0.1 connects the two ends.
bool MakeSocketPair(SocketHandle (&pair)[2]) {
  StartSockets();
  pair[0] = pair[1] = kNoSocket;
  const SocketHandle listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  bool ok = listener != kNoSocket &&
            ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(listener, 1) == 0 &&
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  if (ok) {
    pair[1] = ::socket(AF_INET, SOCK_STREAM, 0);
    ok = pair[1] != kNoSocket &&
         ::connect(pair[1], reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  if (ok) {
    // The connect above has already completed through the backlog of one, so this accept does not
    // block.
    pair[0] = ::accept(listener, nullptr, nullptr);
    ok = pair[0] != kNoSocket;
  }
  // The listener is closed in every case; only the connected pair outlives this call.
  if (listener != kNoSocket)
    ::closesocket(listener);
  if (!ok) {
    // On failure both ends are closed and reset, so the caller never holds a half-made pair.
    for (SocketHandle& end : pair) {
      if (end != kNoSocket)
        ::closesocket(end);
      end = kNoSocket;
    }
  }
  return ok;
}

#else

void StartSockets() {}

int PollSockets(pollfd* fds, unsigned count, int timeoutMs) {
  for (;;) {
    const int ready = ::poll(fds, count, timeoutMs);
    // After EINTR the full timeout starts again, so the total wait can exceed timeoutMs.
    if (ready >= 0 || errno != EINTR)
      return ready;
  }
}

void CloseSocket(SocketHandle socket) {
  ::close(socket);
}

bool MakeSocketPair(SocketHandle (&pair)[2]) {
  return ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0;
}

#endif

} // namespace vx::test
