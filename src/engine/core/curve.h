// A keyframed curve, evaluated by cubic Hermite between keys and clamped outside them.
#pragma once

#include <vector>

namespace dravik {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class Curve {
 public:
  Curve() = default;
  Curve(std::initializer_list<Keyframe> keys);
  static Curve Linear(float t0, float v0, float t1, float v1);
  static Curve EaseInOut(float t0, float v0, float t1, float v1);
  static Curve Constant(float value);

  // Keys are kept sorted by time.
  void AddKey(Keyframe key);
  float Evaluate(float time) const;
  const std::vector<Keyframe>& Keys() const { return keys; }
  bool Empty() const { return keys.empty(); }
  float StartTime() const { return keys.empty() ? 0 : keys.front().time; }
  float EndTime() const { return keys.empty() ? 0 : keys.back().time; }

 private:
  std::vector<Keyframe> keys;
};

}  // namespace dravik
