/*
 * Turns numbers, strings and raw bytes into little-endian records and back, whatever the byte
 * order of the machine. On the reading side Need is the gate: a read asks it before touching the
 * data, and position moves only after it agrees. Records carry no type marks, so they must be read
 * in the same sequence of types as they were written.
 */
#include "engine/io/binary.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>

namespace dravik {

void BinaryWriter::WriteRaw(const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  data.insert(data.end(), b, b + n);
}

void BinaryWriter::WriteLittle(uint64_t v, int bytes) {
  // The lowest byte goes first by shifting, not by copying memory: 0x1234 in two bytes gives 34
  // 12.
  for (int i = 0; i < bytes; ++i) data.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void BinaryWriter::WriteFloat(float v) { WriteLittle(std::bit_cast<uint32_t>(v), 4); }
void BinaryWriter::WriteDouble(double v) { WriteLittle(std::bit_cast<uint64_t>(v), 8); }

void BinaryWriter::Write7BitCount(uint32_t v) {
  // 300 is 0x12C: the first pass writes AC and leaves 2, which ends the loop and is written as 02.
  while (v >= 0x80) {
    data.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  data.push_back(static_cast<uint8_t>(v));
}

void BinaryWriter::WriteString(std::string_view text) {
  Write7BitCount(static_cast<uint32_t>(text.size()));
  WriteRaw(text.data(), text.size());
}

void BinaryReader::Fail(std::string message) {
  if (error.empty()) error = fmt::format("{} at byte {} of {}", message, position, data.size());
}

bool BinaryReader::Need(size_t count, const char* what) {
  if (!Ok()) return false;
  // Comparing with what is left, instead of adding count to position, cannot overflow on a huge
  // count.
  if (count > Remaining()) {
    Fail(fmt::format("{} needs {} bytes, {} left", what, count, Remaining()));
    return false;
  }
  return true;
}

uint64_t BinaryReader::ReadLittle(int bytes, const char* what) {
  if (!Need(static_cast<size_t>(bytes), what)) return 0;
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(data[position + i]) << (8 * i);
  position += static_cast<size_t>(bytes);
  return v;
}

float BinaryReader::ReadFloat() { return std::bit_cast<float>(static_cast<uint32_t>(ReadLittle(4, "float"))); }
double BinaryReader::ReadDouble() { return std::bit_cast<double>(ReadLittle(8, "double")); }

uint32_t BinaryReader::Read7BitCount() {
  uint32_t v = 0;
  // At most five groups for 32 bits, and the fifth may carry only four.
  for (int shift = 0; shift < 35; shift += 7) {
    if (!Need(1, "count")) return 0;
    uint8_t b = data[position++];
    // The mask also covers the "more follows" bit, so a fifth group has to be the last.
    if (shift == 28 && (b & 0xF0) != 0) {
      Fail("count does not fit in 32 bits");
      return 0;
    }
    v |= static_cast<uint32_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) return v;
  }
  return 0;
}

std::string BinaryReader::ReadString() {
  uint32_t count = Read7BitCount();
  // A failed count comes back as 0, and Need still refuses it because the error is set.
  if (!Need(count, "string")) return {};
  std::string s(reinterpret_cast<const char*>(data.data() + position), count);
  position += count;
  return s;
}

ByteView BinaryReader::ReadBytes(size_t count) {
  if (!Need(count, "bytes")) return {};
  auto view = data.subspan(position, count);
  position += count;
  return view;
}

}  // namespace dravik
