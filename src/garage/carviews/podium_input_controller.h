// The turntable a car stands on in a full-screen view: a finger dragged sideways over the view turns the
// podium, which keeps turning after release while its speed runs down. A view may lock it (while its
// car loads or is being revealed) and put it back to where it started.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/rect.h"

namespace dravik {

class PodiumInputController : public Component {
 public:
  static constexpr float INPUT_HORIZONTAL_SPEED = 0.25f;  // degrees of turn per pixel of finger movement
  static constexpr float SPEED_SMOOTH_TIME = 0.2f;        // seconds
  static constexpr float REST_SPEED = 0.1f;               // degrees per frame at which it stops

  Ref<Object> podium;      // what turns; the owner when unset
  Ref<ui::Rect> inputArea; // where touches count; anywhere when unset
  Vec3 axis{0, 1, 0};      // in the podium's local space: its up axis

  // Back to the rotation the podium had when the controller woke (the lerp is not used by any view).
  void ResetRotation(bool lerp = false);
  void AllowRotation(bool value) { rotateEnabled = value; }
  bool RotateEnabled() const { return rotateEnabled; }
  void SetRotation(Quat rotation);
  float Speed() const { return speed; }

  void Awake() override;
  void Update() override;

 private:
  Ref<Object> Podium() const { return podium ? podium : OwnerRef(); }
  // The default is the rotation at the first wake or reset, whichever comes first.
  void CaptureDefault();
  bool captured = false;
  float speed = 0;         // degrees per frame
  float acceleration = 0;  // the smoothing's velocity
  Quat defaultRotation{1, 0, 0, 0};
  bool rotateEnabled = true;
};

}  // namespace dravik
