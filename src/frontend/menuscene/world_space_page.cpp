/*
 * Keeps one list of animators, gathered from the children in Awake, for both ends of a tab's life.
 * Activate resets them and starts a task that moves the menu camera, if there is one; Deactivate
 * fires the exit trigger on the same list.
 */
#include "frontend/menuscene/world_space_page.h"

#include "frontend/menuscene/menu_camera_controller.h"

namespace dravik {

void WorldSpacePage::Awake() { animators = Owner().GetAllInChildren<Animator>(true); }

void WorldSpacePage::Activate() {
  RebindAnimators();
  StartTask(task_Activate());
}

void WorldSpacePage::Deactivate() { StartTask(task_Deactivate()); }

void WorldSpacePage::RebindAnimators() {
  for (auto& animator : animators)
    if (animator) animator->Rebind();
}

void WorldSpacePage::SetExitTriggers() {
  for (auto& animator : animators)
    if (animator) animator->SetTrigger(anim_Exit);
}

Task WorldSpacePage::task_Activate() {
  co_await NextFrame{};
  if (MenuCameraController::HasInstance()) MenuCameraController::Instance()->MoveCamera(cameraSettings);
}

Task WorldSpacePage::task_Deactivate() {
  SetExitTriggers();
  co_await Seconds{exitTime + 0.1f};
}

}  // namespace dravik
