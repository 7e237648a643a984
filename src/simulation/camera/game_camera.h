// The race camera: a chase rig that frames the player's car and looks at a point led by its heading,
// velocity and the lane ahead, or a hood view fixed to the car. Each fixed step it also sets the field
// of view (boost, landing, drift, hood), the framing height and distance, the pre-race start move and
// the nitro blur.
#pragma once

#include "data/static/gameplay_values.h"
#include "engine/core/curve.h"
#include "engine/core/task.h"
#include "engine/render/camera.h"
#include "simulation/car/car_logic.h"
#include "toolbox/core/singleton.h"

namespace dravik {

// A follow body and aim: the camera sits `distance` behind the tracked point along its view axis,
// shifted so the point lands at screenY (counted from the top), and turns to hold the look-at point at
// the aim's screen position. Damping is per axis, in seconds; the field of view is left alone.
struct CameraRig {
  Ref<Object> follow;
  Ref<Object> lookAt;
  Vec3 trackedOffset{0, 1.75f, 0};
  float distance = 4;
  float screenY = 0.3f;
  Vec2 aimScreen{0.5f, 0.5f};
  Vec3 damping{0.1f, 0.1f, 0.1f};  // x, y, z of the camera's space
  Vec2 aimDamping{0.1f, 0.1f};     // horizontal, vertical

  // Moves the camera object one step.
  void Solve(Object& camera, float verticalFov, float dt);
};

class GameCamera final : public Singleton<GameCamera> {
 public:
  enum class State { Undefined = 0, Path = 1, Race = 2, Static = 3 };
  static constexpr float MAX_EXTRA_FOV = 50, DEFAULT_DISTANCE = 4, MIN_DISTANCE = 2.5f;
  // The widest view a camera may be given; a portrait hood view would otherwise aim at 180.
  static constexpr float MAX_APPLIED_FOV = 179;
  // m from the parked car, across and above it
  static constexpr float PARKED_DISTANCE = 6, PARKED_HEIGHT = 3.5f;
  static constexpr float PARKED_SPEED = 6;  // m/s: a finished car this slow is coming to rest

  int ExecutionOrder() const override { return 10000; }

  // The rendering camera (on this object's rig), the served camera values and the orientation. The
  // development joystick switch is read here too.
  void Setup(Ref<Camera> sceneCamera, DataBaseGameplayValues::VisualValues config, bool landscape);
  void AssignCarToFollow(Ref<CarLogic> car);
  void SetState(State value);
  State CurrentState() const { return state; }
  // The chase view takes the rig back to the car in the current state; the hood view drives the camera
  // itself.
  void ToggleNormalCam();
  void ToggleHoodCam() { hoodCam = true; }
  bool HoodCam() const { return hoodCam; }
  // Joystick steering moves the lane every held frame: the camera then looks along the car alone,
  // half as far up or down, and turns with it at once.
  bool JoystickMode() const { return joystick; }

  float DefaultFoV() const { return defaultFoV; }
  float FoVReduction() const { return isLandscape ? landscapeReduceFov : 0; }
  float BaseFoV() const { return defaultFoV - FoVReduction(); }
  void SetDefaultFoV(float fov);
  // The field of view the camera is heading for this step.
  float TargetFieldOfView() const;
  float TargetDistance() const;
  CameraRig& Rig() { return rig; }
  float FarClip() const;
  // Stops a running far-clip tween, then eases the far clip in from where it is over duration seconds
  // (exponentially, most of the way in the last part), or sets it at once for a duration of 0.
  void SetFarClip(float value, float duration);
  Ref<Camera> SceneCamera() const { return sceneCamera; }

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void UpdatePose(float dt);
  Ref<Object> VisualTransform() const;
  Vec3 VisualPosition() const;
  Vec3 VisualForward() const;
  Task task_FarClip(float start, float end, float duration);

  Ref<Camera> sceneCamera;
  Ref<CarLogic> car;
  CameraRig rig;
  DataBaseGameplayValues::VisualValues config;
  Curve startCurve = Curve::EaseInOut(0, 0, 1, 1);
  State state = State::Undefined;
  bool isLandscape = false, hoodCam = false, joystick = false;
  float landscapeReduceFov = 30, defaultFoV = 90;
  float fovVel = 0, distanceVel = 0, airYVel = 0, blurVel = 0, levelTimer = 0;
  Vec3 followPointVel{0};
  TaskHandle farClipRoutine;
};

}  // namespace dravik
