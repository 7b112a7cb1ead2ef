#include "platform/http_transport.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace vx::platform {

void AppendBodyPiece(std::string& body, std::string_view piece, std::uint64_t announced) {
  const std::size_t needed = body.size() + piece.size();
  if (needed > body.capacity()) {
    std::uint64_t room = std::max(needed, 2 * body.capacity());
    // While the answer keeps to its announced length, the room ends exactly where it does.
    if (announced >= needed) {
      const std::uint64_t whole =
          std::min(announced, UINT64_MAX - kBodySpareBytes) + kBodySpareBytes;
      room = std::min(std::max<std::uint64_t>(room, kFirstBodyBlock), whole);
    }
    try {
      // A block reserved from empty has exactly the room asked for; reserving in place may
      // round it up to twice the old room.
      std::string grown;
      grown.reserve(static_cast<std::size_t>(room));
      grown.append(body);
      body.swap(grown);
    } catch (const std::bad_alloc&) {
      throw EHttpTransportError("Out of memory for the response body after " +
                                std::to_string(body.size()) + " bytes");
    }
  }
  body.append(piece);
}

} // namespace vx::platform
