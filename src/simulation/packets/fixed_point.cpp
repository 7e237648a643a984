/*
 * Packs floats into integers by scaling and flooring, and unpacks them again; the vector and
 * quaternion forms apply the scalar functions to each component. NaN and infinity are stored as 0,
 * so they never reach the integer casts.
 */
#include "simulation/packets/fixed_point.h"

#include <cmath>

namespace dravik {

int32_t Encode_Fix32(float value) {
  if (!std::isfinite(value)) value = 0;
  // Floor, not truncation, keeps the fraction non-negative for negative values: -1.25 splits into
  // -2 and 0.75, stored as 49151, and decodes to about -1.250004.
  float integer = std::floor(value);
  auto fraction = static_cast<uint32_t>(std::floor(Clamp01(value - integer) * 65535.0f));
  // Only the low 16 bits of the integer part are kept; clamping to a wide range first keeps the
  // conversion defined while still wrapping every representable integer part modulo 65536.
  auto whole = static_cast<int64_t>(Clamp(integer, -1e15f, 1e15f));
  uint32_t bits = (static_cast<uint32_t>(static_cast<uint64_t>(whole)) << 16) | (fraction > 0xFFFF ? 0xFFFF : fraction);
  return static_cast<int32_t>(bits);
}

float Decode_Fix32(int32_t raw) {
  float fraction = static_cast<float>(static_cast<uint32_t>(raw) & 0xFFFFu) / 65535.0f;
  // The shift keeps the sign of the integer part. A fraction of 65535 decodes to a full 1, so a
  // tiny negative value stored as -1 plus 65535 comes back as 0.
  return fraction + static_cast<float>(raw >> 16);
}

uint16_t Encode_Fix16(float value) {
  if (!std::isfinite(value)) value = 0;
  // 0 has no exact code: it scales to 32767.5, is stored as 32767 and decodes to about -0.000015,
  // while -1 and 1 survive exactly.
  return static_cast<uint16_t>(std::floor(Clamp01((value + 1) * 0.5f) * 65535.0f));
}

float Decode_Fix16(uint16_t raw) { return std::fmin(static_cast<float>(raw) / 65535.0f, 1.0f) * 2 - 1; }

FpVec3 FpVec3::Encode(Vec3 v) { return {Encode_Fix32(v.x), Encode_Fix32(v.y), Encode_Fix32(v.z)}; }
Vec3 FpVec3::Decode() const { return {Decode_Fix32(x), Decode_Fix32(y), Decode_Fix32(z)}; }

void FpVec3::Serialize(BinaryWriter& writer) const {
  writer.WriteInt32(x);
  writer.WriteInt32(y);
  writer.WriteInt32(z);
}

FpVec3 FpVec3::Deserialize(BinaryReader& reader) {
  FpVec3 v;
  v.x = reader.ReadInt32();
  v.y = reader.ReadInt32();
  v.z = reader.ReadInt32();
  return v;
}

FpQuat FpQuat::Encode(Quat q) { return {Encode_Fix16(q.x), Encode_Fix16(q.y), Encode_Fix16(q.z), Encode_Fix16(q.w)}; }

// Raw 0 means -1, so a default-constructed FpQuat decodes to -1 in all four components, not to the
// identity.
Quat FpQuat::Decode() const {
  Quat q;
  q.x = Decode_Fix16(x);
  q.y = Decode_Fix16(y);
  q.z = Decode_Fix16(z);
  q.w = Decode_Fix16(w);
  return q;
}

void FpQuat::Serialize(BinaryWriter& writer) const {
  writer.WriteUInt16(x);
  writer.WriteUInt16(y);
  writer.WriteUInt16(z);
  writer.WriteUInt16(w);
}

FpQuat FpQuat::Deserialize(BinaryReader& reader) {
  FpQuat q;
  q.x = reader.ReadUInt16();
  q.y = reader.ReadUInt16();
  q.z = reader.ReadUInt16();
  q.w = reader.ReadUInt16();
  return q;
}

}  // namespace dravik
