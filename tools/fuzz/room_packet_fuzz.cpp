// Arbitrary bytes as a datagram from a room peer, read both as the service reads its clients and as
// a client reads the service: reading never crashes, never reads out of bounds and never allocates
// what the message merely claims; a message that reads is written again and reads to the same bytes.
#include <cstdint>
#include <cstdlib>

#include "engine/net/room_wire.h"

namespace {

template <class Read>
void Check(dravik::ByteView bytes, Read read) {
  std::string error;
  auto message = read(bytes, &error);
  if (!message) {
    if (error.empty()) std::abort();  // a refusal always says why
    return;
  }
  dravik::Bytes again = dravik::rooms::wire::Encode(*message);
  auto reread = read(again, &error);
  if (!reread || dravik::rooms::wire::Encode(*reread) != again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dravik::rooms::wire;
  dravik::ByteView bytes(data, size);
  Check(bytes, [](dravik::ByteView b, std::string* e) { return ReadClientMessage(b, e); });
  Check(bytes, [](dravik::ByteView b, std::string* e) { return ReadServiceMessage(b, e); });
  return 0;
}
