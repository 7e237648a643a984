// The values a room relays: property tables and event payloads of booleans, integers, doubles, texts
// and game-defined blobs. The relay and its clients share them; neither knows what a blob holds.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace dravik::rooms {

// A game-defined payload: its type code and its encoded bytes.
struct RoomBlob {
  uint8_t type = 0;
  std::vector<uint8_t> bytes;
  bool operator==(const RoomBlob&) const = default;
};

// One value of a property table or of an event's payload. The empty alternative is null: written into
// a table it removes the key.
using RoomValue = std::variant<std::monostate, bool, int32_t, double, std::string, RoomBlob>;
using RoomProperties = std::map<std::string, RoomValue>;

}  // namespace dravik::rooms
