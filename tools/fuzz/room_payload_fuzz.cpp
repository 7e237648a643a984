// Arbitrary bytes as a room payload from a peer: the first byte picks the record, the rest is its
// body. Reading never crashes, never reads out of bounds and never allocates what a count merely
// claims; a body that reads is written back and reads again to the same bytes (a finish time may
// move by its last 16.16 unit, as every re-encoding does, and wraps at the top of the range).
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "race/rooms/room_data.h"

namespace {

template <class T>
void RoundTrip(dravik::ByteView bytes) {
  auto record = dravik::Room_Deserialize<T>(bytes);
  if (!record) return;
  auto again = dravik::Room_Deserialize<T>(dravik::Room_Serialize(*record));
  if (!again) std::abort();
  if constexpr (std::is_same_v<T, dravik::RoomData_Result>) {
    if (again->playerId != record->playerId || again->stars != record->stars) std::abort();
    // A fraction of 0xFFFF reads as a whole 1, so the top integer part (32767) can carry into the
    // sign on re-encoding: the 16.16 range wraps there, which the time check leaves out.
    if (std::isfinite(record->raceTime) && std::abs(record->raceTime) < 32767.0f &&
        std::abs(again->raceTime - record->raceTime) > 1e-3f)
      std::abort();
  } else if (dravik::Room_Serialize(*again) != dravik::Room_Serialize(*record)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dravik;
  if (size == 0) return 0;
  ByteView body(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0: RoundTrip<RoomData_Matchmake>(body); break;
    case 1: RoundTrip<RoomData_PlayerInfo>(body); break;
    case 2: RoundTrip<RoomData_Result>(body); break;
    default: RoundTrip<RoomData_Visualization>(body); break;
  }
  return 0;
}
