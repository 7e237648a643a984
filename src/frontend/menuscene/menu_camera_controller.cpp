/*
 * Runs the menu's camera changes as coroutines that read their start values when they begin and
 * then write one step per frame. Showing and hiding record the wanted state and start a fade, and
 * it is the fade that switches the camera on or off. Viewpoint moves place the object that
 * CameraTransform picks, while focusing moves the camera object itself. Fade and focus each keep
 * one handle, so a new request replaces the running one and blends on from wherever it stopped.
 */
#include "frontend/menuscene/menu_camera_controller.h"

#include "engine/core/time.h"
#include "toolbox/core/searchable_scene_object.h"
#include "visuals/world/sky.h"

namespace dravik {

// The rig counts only if the camera hangs beneath it; moving an unrelated orbit target would leave
// the view where it is. The result is empty without a scene camera, so callers test it.
Ref<Object> MenuCameraController::CameraTransform() const {
  if (!sceneCamera) return {};
  auto camera = sceneCamera->OwnerRef();
  if (touchOrbit && touchOrbit->target && camera->IsChildOf(*touchOrbit->target)) return touchOrbit->target;
  return camera;
}

bool MenuCameraController::BlurEnabled() const {
  return rawBlurredImage && rawBlurredImage->Owner().ActiveInHierarchy() && rawBlurredImage->alpha > 0;
}

void MenuCameraController::ShowCameraScene(bool enableTouchOrbit, bool blur) {
  // Set before the fade starts, because task_FadeBlur reads this flag to decide whether the camera
  // stays on.
  cameraEnabled = true;
  if (touchOrbit) {
    touchOrbit->SetEnabled(enableTouchOrbit);
    if (enableTouchOrbit) touchOrbit->SetNewValues(SHOW_EULERS, SHOW_DISTANCE, 0.5f);
  }
  StartFade(blur);
}

void MenuCameraController::HideCameraScene(bool blur) {
  cameraEnabled = false;
  StartFade(blur);
}

void MenuCameraController::StartFade(bool blurEnabled) {
  // Two fades at once would both write the overlay's alpha each frame, so the earlier one ends
  // first.
  fadeRoutine.Stop();
  fadeRoutine = StartTask(task_FadeBlur(blurEnabled));
}

void MenuCameraController::HideOverlayUI(bool hide) {
  if (overlayUIGroup) overlayUIGroup->alpha = hide ? 0 : 1;
}

void MenuCameraController::MoveCamera(WorldSpacePage::CameraSettings settings) {
  StartTask(task_MoveCamera(settings));
}

void MenuCameraController::FocusCamera(Ref<Object> pose, Vec2 lensShift) {
  if (!pose || !sceneCamera) return;
  focusPose = pose;
  focusLensShift = lensShift;
  focused = true;
  focusRoutine.Stop();
  focusRoutine = StartTask(task_Focus(pose));
}

void MenuCameraController::ReturnCamera() {
  if (!focused) return;
  focused = false;
  focusPose = {};
  focusRoutine.Stop();
  focusRoutine = StartTask(task_Focus({}));
}

void MenuCameraController::Start() { StartTask(task_Start()); }

void MenuCameraController::SetBlurAlpha(float alpha) {
  if (!rawBlurredImage) return;
  rawBlurredImage->alpha = alpha;
  // A clear overlay is switched off, so that it costs nothing and hides nothing.
  bool on = alpha > 0.001f;
  if (rawBlurredImage->Owner().ActiveSelf() != on) rawBlurredImage->Owner().SetActive(on);
}

Task MenuCameraController::task_Start() {
  if (!startPositionObjectId.empty()) {
    auto start = SearchableSceneObject::Find(startPositionObjectId);
    if (start && CameraTransform()) CameraTransform()->SetPositionAndRotation(start->Position(), start->Rotation());
    auto look = SearchableSceneObject::Find(orbitTargetObjectId);
    // The orbit can initialise only once it has a look target, so until this call its per-frame
    // update does nothing.
    if (look && touchOrbit) touchOrbit->SetLookTarget(look);
    Sky::FollowTarget(sceneCamera ? sceneCamera->OwnerRef() : Ref<Object>());
  }
  if (diorama) co_await diorama->LoadDiorama();
  // The dome comes with the diorama's scene: it is told again once that has loaded.
  if (!startPositionObjectId.empty()) Sky::FollowTarget(sceneCamera ? sceneCamera->OwnerRef() : Ref<Object>());
  initialized = true;
}

Task MenuCameraController::task_FadeBlur(bool blurEnabled) {
  if (blurEnabled && !cameraEnabled && sceneCamera) {
    // One more rendered frame for the blurred overlay before the view goes.
    sceneCamera->SetEnabled(true);
    co_await EndOfFrame{};
  }
  if (sceneCamera) sceneCamera->SetEnabled(cameraEnabled);
  // Starting from the present alpha lets a fade that interrupts another continue without a jump:
  // from 0.4 to clear, half weight gives 0.4 + 0.5 * (0 - 0.4) = 0.2.
  float start = BlurAlpha();
  float target = blurEnabled ? 1 : 0;
  float t = 0;
  while (t < cameraMoveTime) {
    float w = Clamp01(animationCurve.Evaluate(Clamp01(t / cameraMoveTime)));
    SetBlurAlpha(start + w * (target - start));
    t += Time::Delta();
    co_await EndOfFrame{};
  }
  // The blend keeps the value of its last step; the next fade starts from there.
}

Task MenuCameraController::task_MoveCamera(WorldSpacePage::CameraSettings settings) {
  auto cameraObject = CameraTransform();
  if (!cameraObject) co_return;
  Vec3 startPosition = cameraObject->Position();
  Quat startRotation = cameraObject->Rotation();
  Vec3 targetPosition = settings.cameraPosition ? settings.cameraPosition->Position() : startPosition;
  Quat targetRotation = settings.cameraPosition ? settings.cameraPosition->Rotation() : startRotation;
  auto look = touchOrbit ? touchOrbit->LookTarget() : Ref<Object>();
  Vec3 lookStart = look ? look->Position() : Vec3(0);
  Vec3 lookEnd = settings.orbitTarget ? settings.orbitTarget->Position() : lookStart;
  float startAlpha = BlurAlpha();

  if (touchOrbit) {
    touchOrbit->SetCameraPitchLimits(settings.cameraPitchLimits);
    touchOrbit->SetCameraYawLimits(settings.cameraYawLimits);
    touchOrbit->SetAllowZoom(settings.allowZoom);
    touchOrbit->SetMinDistance(settings.minDistance);
    touchOrbit->SetMaxDistance(settings.maxDistance);
    // The orbit neither applies nor damps its drag speed during a blend, so a leftover speed would
    // turn the view after arrival if it were not cleared here.
    touchOrbit->ResetMovement();
    touchOrbit->SetNewValues({settings.yaw, settings.pitch}, settings.distance, cameraMoveTime);
    touchOrbit->SetEnabled(!settings.disableMove);
  }
  if (sceneCamera) sceneCamera->fieldOfView = settings.fov;

  float t = 0;
  while (t < cameraMoveTime) {
    float w = Clamp01(animationCurve.Evaluate(Clamp01(t / cameraMoveTime)));
    SetBlurAlpha(startAlpha + w * (settings.blur - startAlpha));
    // With moving disabled the camera holds its pose while the blur blends, and is placed after
    // the loop.
    if (!settings.disableMove && cameraObject) {
      cameraObject->SetPositionAndRotation(Lerp(startPosition, targetPosition, w),
                                           Slerp(startRotation, targetRotation, w));
      if (look) look->SetPosition(Lerp(lookStart, lookEnd, w));
    }
    t += Time::Delta();
    co_await EndOfFrame{};
  }
  if (!cameraObject) co_return;
  // The loop ends before full weight, so the exact pose is set here. With frames of 0.125 seconds
  // and the default half second, its last step is taken at 0.375 / 0.5 = 0.75.
  cameraObject->SetPositionAndRotation(targetPosition, targetRotation);
  if (look) look->SetPosition(lookEnd);
  if (settings.disableMove) cameraObject->SetRotation(Euler(0, 20, 0));
}

Task MenuCameraController::task_Focus(Ref<Object> pose) {
  auto camera = sceneCamera ? sceneCamera->OwnerRef() : Ref<Object>();
  if (!camera) co_return;
  // Recorded once and then kept: a focus that begins during a return would otherwise take a pose
  // halfway back as the rest pose.
  if (!restPose) restPose = std::pair{camera->LocalPosition(), camera->LocalRotation()};
  Vec3 startPosition = camera->Position();
  Quat startRotation = camera->Rotation();
  Vec2 startShift = sceneCamera->lensShift;
  float t = 0;
  while (camera && sceneCamera) {
    // For a pose the loop goes on at full weight, so the camera tracks it until the routine is
    // stopped; the return ends there. A move time of 0 gives full weight at once, without dividing
    // by zero.
    float w = t < cameraMoveTime ? Clamp01(animationCurve.Evaluate(Clamp01(t / cameraMoveTime))) : 1;
    Vec3 position;
    Quat rotation;
    Vec2 shift{0};
    if (pose) {
      position = pose->Position();
      rotation = pose->Rotation();
      shift = focusLensShift;
    } else {
      // Back to the rig, wherever the rig has gone meanwhile.
      auto rig = camera->Parent();
      position = rig ? rig->TransformPoint(restPose->first) : restPose->first;
      rotation = rig ? rig->Rotation() * restPose->second : restPose->second;
    }
    camera->SetPositionAndRotation(Lerp(startPosition, position, w), Slerp(startRotation, rotation, w));
    sceneCamera->lensShift = startShift + (shift - startShift) * w;
    if (!pose && w >= 1) {
      // The stored local pose is written back exactly, so rounding in the world-space blend does
      // not add up over repeated focuses.
      camera->SetLocalPosition(restPose->first);
      camera->SetLocalRotation(restPose->second);
      co_return;
    }
    t += Time::Delta();
    co_await EndOfFrame{};
  }
}

}  // namespace dravik
