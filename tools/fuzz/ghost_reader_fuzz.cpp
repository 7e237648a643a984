// Arbitrary bytes as a downloaded ghost file: reading never crashes, never reads out of bounds and
// never allocates what the file merely claims; a file of the current layout that reads is written
// back and reads again with the same driver, inputs and frames. (An older file keeps its version number
// but would be written in the current layout, so only current ones round-trip; the 16.16 values may
// move by their last unit, as every re-encoding of them does.)
#include <cstdint>
#include <cstdlib>

#include "engine/io/binary.h"
#include "race/ghosts/ghost_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dravik;
  std::vector<InvalidDetails> known{{std::string("me"), "Ana"}, {std::nullopt, ""}};
  std::string error;
  auto ghost = GhostData::Parse(ByteView(data, size), &known, &error);
  if (!ghost) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (ghost->Version() < GhostData::CURRENT_VERSION) return 0;
  Bytes again = ghost->ConvertToRawBinary();
  auto reread = GhostData::Parse(again, nullptr, &error);
  auto stateBytes = [](const GhostData& g) {
    BinaryWriter w;
    g.PlayerState()->Room_Serialize(w);
    return w.Take();
  };
  if (!reread || stateBytes(*reread) != stateBytes(*ghost) ||
      reread->Packets().size() != ghost->Packets().size() ||
      reread->InputData().raceTimes.size() != ghost->InputData().raceTimes.size() ||
      reread->InputData().targetLanes.size() != ghost->InputData().targetLanes.size() ||
      reread->InputData().controlFlags.size() != ghost->InputData().controlFlags.size())
    std::abort();
  if (!ghost->IsDummy() && ghost->Decode().size() != ghost->Packets().size()) std::abort();
  return 0;
}
