/*
 * Each update stores the target, moves the value towards it through SmoothDamp using the velocity
 * kept here, and snaps once close.
 */
#include "toolbox/math/smooth_float.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace dravik {

SmoothFloat::SmoothFloat(float smoothingTime, float startValue, bool clamp, float maxSpeed)
    : fixedTime(smoothingTime), clamp(clamp), maxSpeed(maxSpeed) {
  // ForceValue reads clamp, already set by the initializer list.
  ForceValue(startValue);
}

float SmoothFloat::Update(float newTarget, float smoothingTime, float deltaTime) {
  target = clamp ? Clamp01(newTarget) : newTarget;
  if (!Approximately(value, target)) {
    value = SmoothDamp(value, target, velocity, std::max(0.0f, smoothingTime), deltaTime, maxSpeed);
    // Clamped again so that the value, not just the target, stays within 0..1.
    if (clamp) value = Clamp01(value);
  }
  // With target 1, a value of 0.99995 becomes exactly 1.
  if (std::fabs(value - target) < SNAP_DISTANCE) value = target;
  return value;
}

float SmoothFloat::Update(float newTarget, float deltaTime) {
  return Update(newTarget, fixedTime.value_or(0), deltaTime);
}

void SmoothFloat::ForceValue(float v) {
  value = target = clamp ? Clamp01(v) : v;
  velocity = 0;
}

bool SmoothFloat::IsSmoothingDone() const { return Approximately(value, target); }

}  // namespace dravik
