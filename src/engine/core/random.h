// The one seedable random source. Integer upper bounds are exclusive, float bounds inclusive.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace dravik {

class Random {
 public:
  explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();
  // An integer in [min, max); min when the range is empty.
  int Range(int min, int max);
  // A float in [min, max].
  float Range(float min, float max);
  float Value();  // 0..1
  bool Chance(float probability) { return Value() < probability; }
  Vec2 InsideUnitCircle();
  Vec3 OnUnitSphere();

 private:
  uint64_t state[2];
};

}  // namespace dravik
