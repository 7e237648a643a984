/*
 * Holds the menu camera on a registered pose while the component is enabled and keeps its lens
 * shift in step with the frame. OnEnable sets `focused` only once a pose was found and the camera
 * sent there. LateUpdate and OnDisable rely on that flag, so a focus that never began is neither
 * adjusted nor returned.
 */
#include "garage/upgrade/upgrade_car_camera.h"

#include "engine/ui/canvas.h"
#include "frontend/menuscene/menu_camera_controller.h"
#include "toolbox/core/searchable_scene_object.h"

namespace dravik {

Vec2 UpgradeCarCamera::LensShift() const {
  Vec2 screen = ui::ScreenSize();
  if (!frame || screen.x <= 0 || screen.y <= 0) return Vec2(0);
  // A frame centred at x 750 on a screen 1000 wide gives 0.75 - 0.5 = 0.25.
  return frame->ScreenRect().Center() / screen - Vec2(0.5f);
}

void UpgradeCarCamera::OnEnable() {
  focused = false;
  if (startPositionObjectId.empty() || !MenuCameraController::HasInstance()) return;
  auto pose = SearchableSceneObject::Find(startPositionObjectId);
  if (!pose) return;
  MenuCameraController::Instance()->FocusCamera(pose, LensShift());
  focused = true;
}

void UpgradeCarCamera::LateUpdate() {
  // The frame moves with the window's shape, and is laid out only after the page's first frame.
  if (focused && MenuCameraController::HasInstance()) MenuCameraController::Instance()->SetFocusLensShift(LensShift());
}

void UpgradeCarCamera::OnDisable() {
  if (focused && MenuCameraController::HasInstance()) MenuCameraController::Instance()->ReturnCamera();
  focused = false;
}

}  // namespace dravik
