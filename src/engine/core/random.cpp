/*
 * One seed fills a two-word state that Next steps; the other draws are built on Next, so equal
 * seeds and equal calls give equal sequences.
 */
#include "engine/core/random.h"

#include <cmath>

namespace dravik {

static uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// SplitMix advances seed by reference, so the two words differ and cannot both be zero, a state
// Next would never leave.
void Random::Seed(uint64_t seed) {
  state[0] = SplitMix(seed);
  state[1] = SplitMix(seed);
}

uint64_t Random::Next() {
  // xorshift128+
  uint64_t s1 = state[0];
  const uint64_t s0 = state[1];
  state[0] = s0;
  s1 ^= s1 << 23;
  state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return state[1] + s0;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, since max - min can overflow an int. Range(-2, 3) has span 5 and yields -2 to
  // 2.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1ull << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec2 Random::InsideUnitCircle() {
  float a = Range(0.0f, 2 * PI);
  // The root spreads points evenly by area: about a quarter of them fall within radius 0.5.
  float r = std::sqrt(Value());
  return {std::cos(a) * r, std::sin(a) * r};
}

Vec3 Random::OnUnitSphere() {
  float z = Range(-1.0f, 1.0f);
  float a = Range(0.0f, 2 * PI);
  float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace dravik
