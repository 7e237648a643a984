// Arbitrary bytes as one of the local analytics files (the binary serialization stream): the first byte
// picks the shape. Reading never crashes, hangs or allocates what a count merely claims; a refusal is a
// BinaryRecordError; a stream that reads is written back and reads again to the same records.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "analytics/cache/binary_records.h"

namespace {

template <class Read, class Write>
void RoundTrip(std::span<const std::byte> stream, Read read, Write write) {
  try {
    auto records = read(stream);
    auto again = write(records);
    if (read(std::span<const std::byte>(again)) != records) std::abort();
  } catch (const dravik::BinaryRecordError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dravik;
  if (size == 0) return 0;
  auto stream = std::as_bytes(std::span(data + 1, size - 1));
  switch (data[0] % 4) {
    case 0: RoundTrip(stream, BinaryRecords::ReadTexts, BinaryRecords::WriteTexts); break;
    case 1: RoundTrip(stream, BinaryRecords::ReadSessions, BinaryRecords::WriteSessions); break;
    case 2: RoundTrip(stream, BinaryRecords::ReadPurchases, BinaryRecords::WritePurchases); break;
    default: RoundTrip(stream, BinaryRecords::ReadAdViews, BinaryRecords::WriteAdViews); break;
  }
  return 0;
}
