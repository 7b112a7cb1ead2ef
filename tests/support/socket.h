#pragma once
// The few socket calls the test servers make, in one form for POSIX and for Winsock.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace vx::test {

#ifdef _WIN32
using SocketHandle = SOCKET;
inline const SocketHandle kNoSocket = INVALID_SOCKET;
inline constexpr int kNoSignal = 0; // Winsock raises no signal on a closed peer
inline constexpr int kShutBoth = SD_BOTH;
inline constexpr int kCloseOnExec = 0; // Windows sockets are not inherited by default
#else
using SocketHandle = int;
inline constexpr SocketHandle kNoSocket = -1;
inline constexpr int kNoSignal = MSG_NOSIGNAL;
inline constexpr int kShutBoth = SHUT_RDWR;
inline constexpr int kCloseOnExec = SOCK_CLOEXEC;
#endif

// Starts the sockets library once per process (Winsock needs it; POSIX does not).
void StartSockets();
// poll() that goes on after a signal; the result of poll() otherwise.
int PollSockets(pollfd* fds, unsigned count, int timeoutMs);
void CloseSocket(SocketHandle socket);
// A connected pair of stream sockets: a write to one wakes a poll on the other.
bool MakeSocketPair(SocketHandle (&pair)[2]);

} // namespace vx::test
