#include "platform/http_transport.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace vx::platform {

void AppendBodyPiece(std::string& body, std::string_view piece, std::uint64_t announced) {
  const std::size_t needed = body.size() + piece.size();
  // While the answer keeps to its announced length, the spare bytes stay free after it.
  const bool keepsToLength = announced != 0 && announced >= needed;
  const std::size_t spare = keepsToLength ? kBodySpareBytes : 0;
  if (needed + spare > body.capacity()) {
    // The room grows by half, not by doubling: after a few steps the blocks given up add up to
    // more than the next one needs, and the allocator can place it there. Doubled blocks never fit
    // where their predecessors were; a large answer left about its own size of freed heap behind,
    // which the allocator handed back to the system at the end of the call and had to take anew,
    // page by page, on the next one.
    std::uint64_t room =
        std::max<std::uint64_t>(needed + spare, body.capacity() + body.capacity() / 2);
    // A room that holds the whole announced answer ends exactly where its spare bytes do.
    if (keepsToLength) {
      room = std::max<std::uint64_t>(room, kFirstBodyBlock);
      if (room >= announced)
        room = std::min(announced, UINT64_MAX - kBodySpareBytes) + kBodySpareBytes;
    }
    try {
      // A block reserved from empty has exactly the room asked for; reserving in place may
      // round it up to twice the old room.
      std::string grown;
      grown.reserve(static_cast<std::size_t>(room));
      grown.append(body);
      body.swap(grown);
    } catch (const std::bad_alloc&) {
      throw HttpTransportError("Out of memory for the response body after " +
                               std::to_string(body.size()) + " bytes");
    }
  }
  body.append(piece);
}

} // namespace vx::platform
