// The main menu's camera: it takes its start pose, waits for the diorama, shows or hides the 3D view
// behind a blurred overlay as the page stack asks, and blends between the viewpoints of the tabs'
// world-space pages. Free rotation by touch is the orbit's, which it configures.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/core/curve.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "frontend/menuscene/main_menu_diorama.h"
#include "frontend/menuscene/touch_orbit.h"
#include "frontend/menuscene/world_space_page.h"
#include "frontend/pages/page_hooks.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class MenuCameraController : public Singleton<MenuCameraController>, public IMenuCamera {
 public:
  // The orbit's view each time the menu scene shows with touch orbiting on (degrees, metres); the
  // viewpoints' distance limits must admit it.
  static constexpr Vec2 SHOW_EULERS{55, 13};
  static constexpr float SHOW_DISTANCE = 4.2f;
  float cameraMoveTime = 0.5f;  // seconds of every blur blend and camera move
  Curve animationCurve = Curve::EaseInOut(0, 0, 1, 1);
  Ref<Camera> sceneCamera;
  Ref<TouchOrbit> touchOrbit;
  std::string startPositionObjectId;
  std::string orbitTargetObjectId;
  Ref<ui::CanvasGroup> rawBlurredImage;  // alpha is the blur amount
  Ref<ui::CanvasGroup> overlayUIGroup;   // may stay empty
  Ref<MainMenuDiorama> diorama;

  bool Initialized() const { return initialized; }
  Ref<Camera> SceneCamera() const { return sceneCamera; }
  // What carries the camera: the orbit's rig when the camera rides on one, else the camera itself.
  Ref<Object> CameraTransform() const;
  bool CameraSceneVisible() const { return sceneCamera && sceneCamera->Enabled(); }
  bool BlurEnabled() const;
  bool TouchEnabled() const { return touchOrbit && touchOrbit->Enabled(); }
  bool CameraEnabled() const { return cameraEnabled; }

  void ShowCameraScene(bool enableTouchOrbit, bool blur) override;
  void HideCameraScene(bool blur) override;
  void StartFade(bool blurEnabled);
  void HideOverlayUI(bool hide);
  void MoveCamera(WorldSpacePage::CameraSettings settings);
  // A page that frames one thing (the car upgrade page) takes the camera itself off its rig onto a
  // pose, the picture slid by a lens shift (view widths and heights) so that what the pose looks at
  // stands in the page's free part; ReturnCamera puts it back on its rig. Both blend over
  // cameraMoveTime; while focused the camera follows the pose and the shift as they change.
  void FocusCamera(Ref<Object> pose, Vec2 lensShift);
  void SetFocusLensShift(Vec2 lensShift) { focusLensShift = lensShift; }
  void ReturnCamera();
  bool CameraFocused() const { return focused; }

  void Start() override;

 private:
  Task task_Start();
  Task task_FadeBlur(bool blurEnabled);
  Task task_MoveCamera(WorldSpacePage::CameraSettings settings);
  Task task_Focus(Ref<Object> pose);
  float BlurAlpha() const { return rawBlurredImage ? rawBlurredImage->alpha : 0; }
  void SetBlurAlpha(float alpha);

  bool initialized = false;
  bool cameraEnabled = true;
  TaskHandle fadeRoutine;
  TaskHandle focusRoutine;
  Ref<Object> focusPose;
  Vec2 focusLensShift{0};
  bool focused = false;
  // The camera's pose on its rig, taken before its first focus.
  std::optional<std::pair<Vec3, Quat>> restPose;
};

}  // namespace dravik
