// A float that follows a target by critically damped steps, optionally clamped to 0..1 and limited in
// speed. It snaps to the target once within 1e-4 of it.
#pragma once

#include <limits>
#include <optional>

namespace dravik {

class SmoothFloat {
 public:
  static constexpr float SNAP_DISTANCE = 1e-4f;

  SmoothFloat() = default;
  SmoothFloat(float smoothingTime, float startValue, bool clamp = false,
              float maxSpeed = std::numeric_limits<float>::infinity());

  // Sets the target and moves one step towards it; negative smoothing times count as 0.
  float Update(float target, float smoothingTime, float deltaTime);
  // The same with the fixed smoothing time (0 when there is none).
  float Update(float target, float deltaTime);
  // Jumps to v, at rest.
  void ForceValue(float v);

  float Value() const { return value; }
  float Target() const { return target; }
  float Velocity() const { return velocity; }
  float Diff() const { return target - value; }
  bool IsSmoothingDone() const;
  bool Clamped() const { return clamp; }
  float MaxSpeed() const { return maxSpeed; }
  std::optional<float> FixedSmoothingTime() const { return fixedTime; }

 private:
  float value = 0;
  float target = 0;
  float velocity = 0;
  std::optional<float> fixedTime;
  bool clamp = false;
  float maxSpeed = std::numeric_limits<float>::infinity();
};

}  // namespace dravik
