// Turns one-finger drags into an orbit of the menu camera's rig around a look target: soft angle
// limits that resist and spring back, hard limits that stop, inertia with damping, pinch and wheel
// zoom, and timed blends to new angles and distances. Angles are degrees; eulers.x is the yaw and
// eulers.y the pitch. The menu camera controller configures it.
#pragma once

#include "engine/core/curve.h"
#include "engine/core/object.h"

namespace dravik {

class TouchOrbit : public Component {
 public:
  // Four angles each: the soft limits lie inside the hard ones.
  struct PitchLimits {
    float minLimit = -10, minLimitHard = -30, maxLimit = 40, maxLimitHard = 60;
  };
  struct YawLimits {
    float minLimit = -360, minLimitHard = -360, maxLimit = 360, maxLimitHard = 360;
  };

  Ref<Object> target;  // the rig that is placed and turned (it carries the camera)
  float distance = 3.5f;
  float maxDistance = 20;
  float minDistance = 0.6f;
  float sensitivity = 0.3f;
  float maxSpeed = 2;  // degrees per frame
  float zoomSpeed = 1;
  float damping = 0.8f;  // per frame
  PitchLimits pitchLimits;
  YawLimits yawLimits;
  float yDampening = 0.3f;  // share of the way back to a passed soft limit, per frame without a drag
  float xDampening = 0.3f;
  float zoomDampening = 5;
  Curve animationCurve = Curve::EaseInOut(0, 0, 1, 1);

  void SetMaxDistance(float v) { maxDistance = v; }
  void SetMinDistance(float v) { minDistance = v; }
  void SetAllowZoom(bool v) { allowZoom = v; }
  void SetCameraPitchLimits(PitchLimits v) { pitchLimits = v; }
  void SetCameraYawLimits(YawLimits v) { yawLimits = v; }
  Ref<Object> LookTarget() const { return lookTarget; }
  void SetLookTarget(Ref<Object> value);
  // Once only; stays inert without a look target.
  void Init();
  bool Initialized() const { return initialized; }

  // Blends to the angles (x yaw, y pitch) and distance over the seconds.
  void SetNewValues(Vec2 eulers, float distance, float duration);
  void ResetMovement();
  void OnPointerDown();
  static float ClampAngle(float angle, float min, float max);

  Vec2 Eulers() const { return eulers; }
  void SetEulers(Vec2 value) { eulers = value; }
  float CurrentDistance() const { return currentDistance; }
  float DesiredDistance() const { return desiredDistance; }
  Vec2 Speeds() const { return {rotateSpeed_x, rotateSpeed_y}; }
  bool InRelocateTask() const { return inRelocateTask; }

  // A drag of (dx, dy) pixels that took timeDelta seconds.
  void Move(Vec2 delta, float timeDelta);
  // The limits, spring-back and damping of one frame.
  void Clamp();
  void LateUpdate() override;

 private:
  Task task_SetNewValues(Vec2 newEulers, float newDistance, float duration);
  void Apply();

  Ref<Object> lookTarget;
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  float rotateSpeed_x = 0, rotateSpeed_y = 0;
  Vec2 eulers{0};
  float currentDistance = 0, desiredDistance = 0;
  Quat targetRotation = IDENTITY;
  bool rotated = false;
  bool initialized = false;
  bool allowZoom = false;
  bool inRelocateTask = false;
  bool dragOverUI = false;
};

}  // namespace dravik
