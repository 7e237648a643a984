// The race camera: a chase rig that frames the player's car and looks at a point led by its heading,
// velocity and the lane ahead, or a hood view fixed to the car. Each fixed step it also sets the field
// of view (boost, landing, drift, hood), the framing height and distance, the pre-race start move and
// the nitro blur.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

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

  // Moves the camera object one step; `aspect` (width over height) widens the vertical field of view
  // into the horizontal one that the aim's screen x is measured across.
  void Solve(Object& camera, float verticalFov, float dt, float aspect = 1);
};

// Framing values of a camera view: how far ahead and down it looks, its angle, height, distance and
// field of view.
struct CamSetting {
  float lookAhead = 0, lookdown = 0, angle = 0, altitude = 0, distance = 4, fov = 90;
};

// A camera shake: its shape over the shake (0..1), its size and how long it lasts in seconds.
class ShakeEffect {
 public:
  Curve shakeCurve = Curve::Linear(0, 1, 1, 0);
  float shakeAmplitude = 0;
  float shakeDuration = 0.3f;

  // Starts the shake; one too small to see is not started.
  void Apply() { timer = std::abs(shakeAmplitude) > 0.01f ? shakeDuration : 0; }
  void Tick(float dt) {
    if (timer > 0) timer = std::max(timer - dt, 0.0f);
  }
  float Timer() const { return timer; }
  float CurrentOffset() const {
    if (timer < 0 || shakeDuration <= 0) return 0;
    return shakeCurve.Evaluate(1 - Clamp01(timer / shakeDuration)) * shakeAmplitude;
  }

 private:
  float timer = 0;
};

class GameCamera final : public Singleton<GameCamera> {
 public:
  enum class State { Undefined = 0, Path = 1, Race = 2, Static = 3 };
  static constexpr float MAX_EXTRA_FOV = 50, DEFAULT_DISTANCE = 4, MIN_DISTANCE = 2.5f;
  // The widest view a camera may be given; a portrait hood view would otherwise aim at 180.
  static constexpr float MAX_APPLIED_FOV = 179;

  int ExecutionOrder() const override { return 10000; }

  // Class-wide switches, kept from race to race: whether the race camera draws, and the layers it draws
  // in place of its own mask.
  static bool CameraEnabled() { return cameraEnabled; }
  static void SetCameraEnabled(bool value);
  // The named layers (unknown names add nothing) become the camera's mask; none gives it its own back.
  static void SetCameraLayerOverride(std::optional<std::vector<std::string_view>> layerNames);
  // Shows or hides one layer, starting from the camera's own mask; nothing before a camera is set up.
  static void SetCameraLayer(std::string_view layerName, bool active);
  static std::optional<uint32_t> CameraLayerOverride() { return cameraLayerOverride; }
  bool IsLayerActive(std::string_view layerName) const;

  // The rendering camera (on this object's rig), the served camera values and the orientation. The
  // development joystick switch is read here too.
  void Setup(Ref<Camera> sceneCamera, DataBaseGameplayValues::VisualValues config, bool landscape);
  void AssignCarToFollow(Ref<CarLogic> car);
  // What the rig frames and what it looks at; none for either leaves that part of the pose alone.
  void SetCameraFollow(Ref<Object> followPosition, Ref<Object> lookTarget);
  // Puts the camera at position, looking along forward with the world's up.
  void SetView(Vec3 position, Vec3 forward);
  void SetState(State value);
  State CurrentState() const { return state; }
  // The chase view takes the rig back to the car in the current state; the hood view has a rig of its
  // own, fixed to the car's body, whose pose the rendering camera takes while it is in use.
  void ToggleNormalCam();
  void ToggleHoodCam();
  bool HoodCam() const { return hoodCam; }
  // Nothing in a race sets the free view; the flag is kept for development views.
  bool FreeCam() const { return freeCam; }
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
  // The hood view's rig object; made with the first hood view.
  Ref<Object> HoodRig() const { return hoodRig; }
  float FarClip() const;
  // Stops a running far-clip tween, then eases the far clip in from where it is over duration seconds
  // (exponentially, most of the way in the last part), or sets it at once for a duration of 0.
  void SetFarClip(float value, float duration);
  Ref<Camera> SceneCamera() const { return sceneCamera; }
  // The car assigned to follow, or none.
  Ref<CarLogic> FollowedCar() const { return car; }
  CamSetting& CameraSetting() { return cameraSetting; }
  ShakeEffect& Shake() { return shakeEffect; }

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void UpdatePose(float dt);
  void ApplyCullingMask();
  void FollowWithListener();
  Ref<Object> VisualTransform() const;
  Object& HoodObject();
  Vec3 VisualPosition() const;
  Vec3 VisualForward() const;
  Task task_FarClip(float start, float end, float duration);

  static inline bool cameraEnabled = true;
  static inline std::optional<uint32_t> cameraLayerOverride;

  Ref<Camera> sceneCamera;
  std::optional<uint32_t> defaultCullingMask;  // the camera's own mask, once set up
  CamSetting cameraSetting;
  ShakeEffect shakeEffect;
  Ref<CarLogic> car;
  CameraRig rig;
  Ref<Object> hoodRig;
  DataBaseGameplayValues::VisualValues config;
  Curve startCurve = Curve::EaseInOut(0, 0, 1, 1);
  State state = State::Undefined;
  bool isLandscape = false, hoodCam = false, freeCam = false, joystick = false;
  float landscapeReduceFov = 30, defaultFoV = 90;
  float fovVel = 0, distanceVel = 0, airYVel = 0, blurVel = 0, levelTimer = 0;
  Vec3 followPointVel{0};
  TaskHandle farClipRoutine;
};

}  // namespace dravik
