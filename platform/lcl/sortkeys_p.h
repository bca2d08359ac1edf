// Sort keys of a listing, kept in one block. Internal to the component layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Appends a key to Keys with its terminating 0, so that keys compare as byte strings.
// Make(Buffer, Room) writes the key and gives its length with that 0, the length it needs
// when Room is too small, or 0 when it cannot make one (the collator's failure). An entry
// without a key gets an empty one, never the bytes that stood in the buffer, so that no
// comparison runs on into the next key and the entry is ordered by its name's bytes.
template <class TMake> void AppendSortKey(std::string& Keys, std::size_t Room, TMake Make) {
  const std::size_t At = Keys.size();
  for (;;) {
    Keys.resize(At + Room);
    const std::int32_t Needed =
        Make(reinterpret_cast<std::uint8_t*>(Keys.data() + At), static_cast<std::int32_t>(Room));
    if (Needed <= 0) {
      Keys.resize(At);
      Keys.push_back('\0');
      return;
    }
    if (static_cast<std::size_t>(Needed) <= Room) {
      Keys.resize(At + static_cast<std::size_t>(Needed));
      return;
    }
    Room = static_cast<std::size_t>(Needed);
  }
}
