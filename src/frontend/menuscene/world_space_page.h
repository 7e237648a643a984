// The part of the 3D menu scene that belongs to one main tab: where the menu camera goes when the tab
// opens (its camera settings) and the animations that play as the tab leaves.
#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "frontend/menuscene/touch_orbit.h"

namespace dravik {

class WorldSpacePage : public Component {
 public:
  struct CameraSettings {
    float yaw = 55, pitch = 13, distance = 4.2f;  // degrees, metres
    float minDistance = 2.5f, maxDistance = 7;
    bool allowZoom = false;
    TouchOrbit::PitchLimits cameraPitchLimits;
    TouchOrbit::YawLimits cameraYawLimits;
    Ref<Object> cameraPosition;  // the pose the camera moves to
    Ref<Object> orbitTarget;     // the point the orbit looks at
    float fov = 50;
    float blur = 0;  // 0..1
    bool disableMove = false;
  };
  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  static constexpr const char* anim_Exit = "Exit";

  CameraSettings cameraSettings;
  float exitTime = 0.5f;
  bool outlineEnabled = false;

  bool OutlineEnabled() const { return outlineEnabled; }
  const CameraSettings& OrbitCameraSettings() const { return cameraSettings; }
  // Rebinds the animators and, one frame later, moves the menu camera to this page's settings.
  void Activate();
  void Deactivate();
  void RebindAnimators();
  void SetExitTriggers();

  void Awake() override;

 private:
  Task task_Activate();
  Task task_Deactivate();
  std::vector<Ref<Animator>> animators;
};

}  // namespace dravik
