/*
 * Shows a steering wheel at a given screen position and turns it with the steering. SetPosition
 * moves the wheel base at once, but alpha and rotation are only given targets, by it and by
 * SetDirection. Update eases both towards those targets each frame.
 */
#include "race/hud/virtual_dpad.h"

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/ui/theme.h"

namespace dravik {

Ref<VirtualDpad> VirtualDpad::Create(ui::Node parent) {
  using namespace theme;
  auto root = parent.Child("VirtualDpad");
  root.Free().Fill();
  auto pad = root.With<VirtualDpad>();
  auto base = root.Panel("WheelBase", palette::TEXT, RoundedSprite(110));
  base.Free().Anchor({0, 0}, {0, 0}).Size(220, 220);
  base.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto wheel = base.Panel("Wheel", palette::ACCENT, RoundedSprite(80));
  wheel.Free().Anchor(ui::Align::Center).Size(160, 40);
  wheel.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  // This is the wheel base that gets moved; rectTransform, found in Awake, is the full area in
  // which its place is measured.
  pad->transformRoot = base.GetRect();
  pad->steeringWheelBase = base.Obj()->Get<ui::Image>();
  pad->steeringWheel = wheel.Obj()->Get<ui::Image>();
  pad->steeringWheelBase->SetAlpha(0);
  return pad;
}

void VirtualDpad::Awake() {
  rectTransform = Owner().Get<ui::Rect>();
}

void VirtualDpad::SetPosition(std::optional<Vec2> pos) {
  // Without a position the wheel fades out and straightens where it last stood.
  if (!pos) {
    alphaTarget = 0;
    rotationTarget = 0;
    return;
  }
  alphaTarget = SHOWN_ALPHA;
  if (!rectTransform || !transformRoot) return;
  if (auto local = rectTransform->ScreenToLocal(*pos)) {
    // From the pad's pivot to the bottom-left corner the wheel base is anchored at.
    Vec2 corner = rectTransform->LocalRect().min;
    // In an area of 1000 by 600 with its pivot in the centre, the corner is (-500, -300), so a
    // local (-200, -100) becomes (300, 200).
    transformRoot->SetAnchoredPosition(*local - corner);
  }
}

void VirtualDpad::SetDirection(float sign, float driftAmount) { rotationTarget = -sign * driftAmount * MAX_TURN; }

void VirtualDpad::Update() {
  auto dt = static_cast<float>(Time::Delta());
  // The velocity members carry over between frames, so a target that changes halfway is eased into
  // without a jump.
  alpha = SmoothDamp(alpha, alphaTarget, alphaVel, SMOOTHING_TIME, dt);
  rotation = SmoothDamp(rotation, rotationTarget, rotationVel, SMOOTHING_TIME, dt);
  if (steeringWheelBase) steeringWheelBase->SetAlpha(alpha);
  if (steeringWheel) steeringWheel->Owner().SetLocalRotation(AngleAxis(rotation, Vec3(0, 0, 1)));
}

}  // namespace dravik
