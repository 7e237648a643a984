/*
 * Holds the on/off state and moves the notch to match. Taps and finished drags both go through
 * SetIsOn, which reports a change and starts the slide, while SetOn places everything directly.
 * During a drag only the notch moves; the state is settled on release.
 */
#include "frontend/ui/toggle_widget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace dravik {

float ToggleWidget::Goal() const { return background->Size().x * 0.5f * (isOn ? target.x : target.y); }

void ToggleWidget::ShowColors() {
  if (bgImage) bgImage->SetColor(isOn ? bgOnColor : bgOffColor);
  if (notchImage) notchImage->SetColor(isOn ? onColor : offColor);
}

void ToggleWidget::SetOn(bool value) {
  isOn = value;
  notch->SetAnchoredPosition({Goal(), 0});
  ShowColors();
}

void ToggleWidget::SetIsOn(bool value) {
  bool changed = value != isOn;
  isOn = value;
  // isOn is already updated here, so a callback that asks IsOn() sees the new value.
  if (changed && onValueChanged) onValueChanged(value);
  StartTask(task_Animate());
}

void ToggleWidget::OnClick_ToggleValue() {
  if (!dragging) SetIsOn(!isOn);
}

void ToggleWidget::OnBeginDrag(ui::PointerEvent&) { dragging = true; }

void ToggleWidget::OnDrag(ui::PointerEvent& e) { notch->SetAnchoredPosition({NotchX(e.position), 0}); }

void ToggleWidget::OnEndDrag(ui::PointerEvent&) {
  // Exactly 0 counts as off. SetIsOn animates even when the state is unchanged, so a notch let go
  // midway still slides back.
  SetIsOn(notch->AnchoredPosition().x > 0);
  dragging = false;
}

float ToggleWidget::NotchX(Vec2 screen) const {
  auto local = background->ScreenToLocal(screen);
  if (!local) return notch->AnchoredPosition().x;
  // A drag can go beyond the resting place: with width 176, notch 68 and target.x 46/88 this is
  // 92, cut below to 54, while the notch rests at 46.
  float reach = std::abs(background->Size().x * target.x);
  // Never past the track's ends.
  reach = std::min(reach, std::max(0.0f, (background->Size().x - notch->Size().x) * 0.5f));
  return std::clamp(local->x, -reach, reach);
}

Task ToggleWidget::task_Animate() {
  float width = background->Size().x;
  float start = notch->AnchoredPosition().x;
  float goal = Goal();
  // Time follows distance: from -46 to 46 on a 176 track at 0.1 takes about 0.05 seconds.
  float duration = width > 0 ? durationMultiplier * std::abs(goal - start) / width : 0;
  if (duration > 0.01f) {
    for (float t = 0; t < duration; t += Time::UnscaledDelta()) {
      float w = Clamp01(animationCurve.Evaluate(t / duration));
      notch->SetAnchoredPosition({start + w * (goal - start), 0});
      co_await NextFrame{};
    }
  }
  ShowColors();
  // The goal is worked out again, so a state or width changed during the slide still counts.
  notch->SetAnchoredPosition({Goal(), 0});
}

}  // namespace dravik
