/*
 * Drives three independent camera helpers from their own component callbacks. The interface camera
 * copies another view each frame, the follower damps towards its target after the regular updates,
 * and the draw distance controller sets its planes once and ends.
 */
#include "simulation/camera/auxiliary_cameras.h"

#include <cmath>

#include "engine/core/time.h"
#include "simulation/input/race_controls.h"

namespace dravik {

void UICamera::Awake() {
  if (!instance) instance = Ref<UICamera>(this);
}

void UICamera::Start() { StartTask(task_FindCamera()); }

// The interface's camera is taken once every racer has loaded, when the race's cameras are all set.
Task UICamera::task_FindCamera() {
  co_await Until([] { return RaceControls::RaceLoaded(); });
  camera = Owner().GetInChildren<Camera>(true);
  if (camera) defaultCullingMask = camera->cullingMask;
}

void UICamera::CopyView(const Camera& from, Camera& to) {
  Object& self = to.Owner();
  self.SetPositionAndRotation(from.Owner().Position(), from.Owner().Rotation());
  self.SetLocalScale(from.Owner().LocalScale());
  to.fieldOfView = from.fieldOfView;
}

void UICamera::Update() {
  if (!camera) return;
  if (follow) {
    CopyView(*follow, *camera);
    camera->cullingMask = follow->cullingMask;
    return;
  }
  if (camera->cullingMask != defaultCullingMask) camera->cullingMask = defaultCullingMask;
  if (overlayOf) {
    // Over a camera that has stopped drawing there is nothing to stand in.
    camera->SetEnabled(overlayOf->IsActiveAndEnabled());
    CopyView(*overlayOf, *camera);
    camera->nearClip = overlayOf->nearClip;
    camera->farClip = overlayOf->farClip;
  }
}

void UICamera::OnDestroy() {
  // A second UICamera being destroyed leaves the registered one in place.
  if (instance.Get() == this) instance = {};
}

void SmoothFollow::LateUpdate() {
  if (!target) return;
  float dt = Time::Delta();
  Vec3 current = Owner().Position();
  Vec3 wanted = target->Position() + offset;
  Vec3 next;
  for (int i = 0; i < 3; ++i) next[i] = SmoothDamp(current[i], wanted[i], velocity[i], smooth[i], dt);
  Owner().SetPosition(next);

  Quat from = Owner().Rotation(), to = target->Rotation();
  // The absolute value is needed because a quaternion and its negative are the same rotation. The
  // position has already been set by now.
  if (std::abs(Dot(from, to)) > 0.999999f) return;
  float g = Angle(from, to);
  if (g <= 0) return;
  // Damps the remaining angle towards zero and turns by the share that was covered: from 10
  // degrees down to 8 is a Slerp of 0.2.
  float left = SmoothDampAngle(g, 0, angularVelocity, 0.05f, dt);
  Owner().SetRotation(Slerp(from, to, 1 - left / g));
}

Task CameraDrawDistanceController::task_Apply() {
  while (true) {
    co_await Seconds{0.1f};
    auto main = target ? target : Camera::Main();
    // Tries again every tenth of a second until a camera exists.
    if (!main) continue;
    main->farClip = farDistance;
    main->nearClip = nearDistance;
    co_return;
  }
}

}  // namespace dravik
