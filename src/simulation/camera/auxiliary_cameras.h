// Small camera companions of a race scene: the camera of the world-space interface, which can mirror
// another camera; a follower that trails a target with damped position and rotation; and the
// controller that sets the main camera's clip planes shortly after the scene starts.
#pragma once

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/render/camera.h"

namespace dravik {

class UICamera final : public Component {
 public:
  // The first one created, until it is destroyed.
  static Ref<UICamera> Instance() { return instance; }
  Ref<Camera> GetCamera() const { return camera; }
  // Copy this camera's pose, view and mask each frame; none restores this camera's own mask.
  void SetFollowOtherCamera(Ref<Camera> other) { follow = other; }
  // Keep to this camera's pose and view while drawing our own layers over it: the world-space
  // interface of a race stands in the race camera's picture, and goes when that camera stops drawing.
  // Following another camera comes first.
  void SetOverlayOf(Ref<Camera> other) { overlayOf = other; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Task task_FindCamera();
  static void CopyView(const Camera& from, Camera& to);
  static inline Ref<UICamera> instance;
  Ref<Camera> camera;
  Ref<Camera> follow, overlayOf;
  uint32_t defaultCullingMask = Layers::ALL;
};

class SmoothFollow final : public Component {
 public:
  Ref<Object> target;
  Vec3 offset{0, 1, 0};
  Vec3 smooth{0.01f, 0.2f, 0.2f};  // seconds per axis

  // Settles at the target's position plus the offset.
  void LateUpdate() override;

 private:
  Vec3 velocity{0};
  float angularVelocity = 0;
};

class CameraDrawDistanceController final : public Component {
 public:
  float farDistance = 2000;
  float nearDistance = 0.1f;
  // The camera whose planes are set; none takes the main camera once there is one.
  Ref<Camera> target;

  void Start() override { StartTask(task_Apply()); }

 private:
  Task task_Apply();
};

}  // namespace dravik
