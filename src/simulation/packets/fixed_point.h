// Fixed-point forms of floats, vectors and rotations for car states that leave the process (the room
// stream and ghost files). Fix32 keeps a signed integer part in the upper 16 bits and a fraction
// scaled by 65535 in the lower 16; Fix16 maps -1..1 onto 0..65535.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/io/binary.h"

namespace dravik {

// Integer parts outside -32768..32767 wrap; the fraction is truncated downwards.
int32_t Encode_Fix32(float value);
float Decode_Fix32(int32_t raw);
// Values outside -1..1 are clamped.
uint16_t Encode_Fix16(float value);
float Decode_Fix16(uint16_t raw);

struct FpVec3 {
  int32_t x = 0, y = 0, z = 0;

  static FpVec3 Encode(Vec3 v);
  Vec3 Decode() const;
  void Serialize(BinaryWriter& writer) const;
  static FpVec3 Deserialize(BinaryReader& reader);
};

// A unit quaternion; decoding does not renormalise.
struct FpQuat {
  uint16_t x = 0, y = 0, z = 0, w = 0;

  static FpQuat Encode(Quat q);
  Quat Decode() const;
  void Serialize(BinaryWriter& writer) const;
  static FpQuat Deserialize(BinaryReader& reader);
};

}  // namespace dravik
