#include "simulation/camera/auxiliary_cameras.h"

#include <cmath>

#include "engine/core/time.h"

namespace dravik {

void UICamera::Awake() {
  if (!instance) instance = Ref<UICamera>(this);
}

void UICamera::Start() {
  camera = Owner().GetInChildren<Camera>(true);
  if (camera) defaultCullingMask = camera->cullingMask;
}

void UICamera::Update() {
  if (!camera) return;
  if (follow) {
    Object& self = camera->Owner();
    self.SetPositionAndRotation(follow->Owner().Position(), follow->Owner().Rotation());
    self.SetLocalScale(follow->Owner().LocalScale());
    camera->fieldOfView = follow->fieldOfView;
    camera->cullingMask = follow->cullingMask;
  } else if (camera->cullingMask != defaultCullingMask) {
    camera->cullingMask = defaultCullingMask;
  }
}

void UICamera::OnDestroy() {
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
  if (std::abs(Dot(from, to)) > 0.999999f) return;
  float g = Angle(from, to);
  if (g <= 0) return;
  float left = SmoothDampAngle(g, 0, angularVelocity, 0.05f, dt);
  Owner().SetRotation(Slerp(from, to, 1 - left / g));
}

Task CameraDrawDistanceController::task_Apply() {
  while (true) {
    co_await Seconds{0.1f};
    auto main = Camera::Main();
    if (!main) continue;
    main->farClip = farDistance;
    main->nearClip = nearDistance;
    co_return;
  }
}

}  // namespace dravik
