// Little-endian binary records (ghost files, packets): a writer that appends to a buffer, and a
// bounds-checked reader. Strings are UTF-8 behind a 7-bit-encoded byte count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/bytes.h"

namespace dravik {

class BinaryWriter {
 public:
  void WriteInt8(int8_t v) { WriteRaw(&v, 1); }
  void WriteUInt8(uint8_t v) { WriteRaw(&v, 1); }
  void WriteInt16(int16_t v) { WriteLittle(static_cast<uint16_t>(v), 2); }
  void WriteUInt16(uint16_t v) { WriteLittle(v, 2); }
  void WriteInt32(int32_t v) { WriteLittle(static_cast<uint32_t>(v), 4); }
  void WriteUInt32(uint32_t v) { WriteLittle(v, 4); }
  void WriteInt64(int64_t v) { WriteLittle(static_cast<uint64_t>(v), 8); }
  void WriteUInt64(uint64_t v) { WriteLittle(v, 8); }
  void WriteFloat(float v);
  void WriteDouble(double v);
  void WriteBool(bool v) { WriteUInt8(v ? 1 : 0); }
  // An unsigned number in 7-bit groups, low group first, the high bit meaning "more follows".
  void Write7BitCount(uint32_t v);
  // The byte count (7-bit encoded), then the UTF-8 bytes.
  void WriteString(std::string_view text);
  // The bytes as they are, with no length.
  void WriteBytes(ByteView bytes) { WriteRaw(bytes.data(), bytes.size()); }

  const Bytes& Data() const { return data; }
  Bytes Take() { return std::move(data); }
  size_t Size() const { return data.size(); }

 private:
  void WriteRaw(const void* p, size_t n);
  void WriteLittle(uint64_t v, int bytes);
  Bytes data;
};

// Reads a buffer it does not own. The first read past the end, or a malformed count or string,
// puts the reader in a failed state: every later read returns zero or empty, and Error() says what
// and where. Check Ok() once after reading a whole record.
class BinaryReader {
 public:
  explicit BinaryReader(ByteView bytes) : data(bytes) {}

  int8_t ReadInt8() { return static_cast<int8_t>(ReadLittle(1, "int8")); }
  uint8_t ReadUInt8() { return static_cast<uint8_t>(ReadLittle(1, "uint8")); }
  int16_t ReadInt16() { return static_cast<int16_t>(ReadLittle(2, "int16")); }
  uint16_t ReadUInt16() { return static_cast<uint16_t>(ReadLittle(2, "uint16")); }
  int32_t ReadInt32() { return static_cast<int32_t>(ReadLittle(4, "int32")); }
  uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadLittle(4, "uint32")); }
  int64_t ReadInt64() { return static_cast<int64_t>(ReadLittle(8, "int64")); }
  uint64_t ReadUInt64() { return ReadLittle(8, "uint64"); }
  float ReadFloat();
  double ReadDouble();
  // Any non-zero byte is true.
  bool ReadBool() { return ReadUInt8() != 0; }
  uint32_t Read7BitCount();
  std::string ReadString();
  // The next count bytes; empty (and failed) if fewer are left.
  ByteView ReadBytes(size_t count);

  bool Ok() const { return error.empty(); }
  const std::string& Error() const { return error; }
  size_t Position() const { return position; }
  size_t Remaining() const { return data.size() - position; }
  bool AtEnd() const { return position == data.size(); }

 private:
  uint64_t ReadLittle(int bytes, const char* what);
  bool Need(size_t count, const char* what);
  void Fail(std::string message);

  ByteView data;
  size_t position = 0;
  std::string error;
};

}  // namespace dravik
