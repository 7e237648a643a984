// Arbitrary bytes as a downloaded ghost file: reading never crashes, never reads out of bounds and
// never allocates what the file merely claims; a file that reads is written back and read again
// to the same content.
#include <cstdint>
#include <cstdlib>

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
  Bytes again = ghost->ConvertToRawBinary();
  auto reread = GhostData::Parse(again, nullptr, &error);
  if (!reread || reread->ConvertToRawBinary() != again) std::abort();
  if (!ghost->IsDummy() && ghost->Decode().size() != ghost->Packets().size()) std::abort();
  return 0;
}
