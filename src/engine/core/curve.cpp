/*
 * Builds keyframe lists and evaluates them. The factories and the list constructor insert through
 * AddKey, which keeps the time order that the binary search in Evaluate relies on.
 */
#include "engine/core/curve.h"

#include <algorithm>

namespace dravik {

Curve::Curve(std::initializer_list<Keyframe> list) {
  for (const auto& k : list) AddKey(k);
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so the slope falls back to 0.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return Curve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve{{t0, v0, 0, 0}, {t1, v1, 0, 0}}; }

Curve Curve::Constant(float value) { return Curve{{0, value, 0, 0}}; }

void Curve::AddKey(Keyframe key) {
  // A key goes after those with the same time, so the later one added wins at a shared time
  // between the ends.
  auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys.insert(at, key);
}

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float t = (time - a.time) / dt;
  float t2 = t * t, t3 = t2 * t;
  // Tangents are value per unit of time, hence the factor dt. Easing from (0, 0) to (2, 10) at
  // time 0.5 has t = 0.25 and h01 = 0.15625, giving 1.5625.
  float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace dravik
