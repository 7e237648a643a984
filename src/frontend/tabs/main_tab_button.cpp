/*
 * Passes a tab's click on to MainTabs and turns the bar's choice back into a look. ActivateButton
 * switches colours, images and clickability at once, then leaves scale, lift and width to a task
 * that applies them frame by frame through Place. The highlighted flag changes when that task
 * ends, so while it runs the flag still tells which state the button came from.
 */
#include "frontend/tabs/main_tab_button.h"

#include "engine/core/time.h"
#include "frontend/tabs/main_tabs.h"

namespace dravik {

Ref<UIButtonData> MainTabButton::ButtonData() {
  if (!buttonData) buttonData = Owner().Get<UIButtonData>();
  return buttonData;
}

void MainTabButton::OnClick() {
  if (MainTabs::HasInstance()) MainTabs::Instance()->ActivateTab(pageId, {});
}

void MainTabButton::ActivateButton(bool activate, float time) {
  if (text) text->SetColor(activate ? activeTextColor : passiveTextColor);
  for (auto& image : activeImages)
    if (image) image->SetEnabled(activate);
  for (auto& image : passiveImages)
    if (image) image->SetEnabled(!activate);
  // A selected tab cannot be clicked.
  if (auto button = Owner().Get<ui::Button>()) button->SetInteractable(!activate);
  StartTask(task_ActivateAnimation(activate, time));
}

void MainTabButton::Place(float scale, Vec2 offset, float width) {
  for (auto& t : scaledTransforms) {
    if (!t) continue;
    t->SetLocalScale(Vec3(scale));
    auto rect = t->Get<ui::Rect>();
    if (rect)
      rect->SetAnchoredPosition(offset);
    else
      t->SetLocalPosition({offset.x, offset.y, t->LocalPosition().z});
  }
  // The width goes through the layout element, so the row makes room for the button as it widens.
  if (layoutElement) layoutElement->SetPreferred(width, layoutElement->preferredHeight);
}

Task MainTabButton::task_ActivateAnimation(bool activate, float time) {
  float t = 0;
  while (t < time) {
    // Time is added before the curve is read, so the last pass clamps to 1 and lands on the end
    // values. With a at 0.5, a width going from 204 to 264 is 234.
    t += Time::Delta();
    float a = Clamp01(animationCurve.Evaluate(Clamp01(t / time)));
    if (activate)
      Place(LerpUnclamped(passiveScale, activeScale, a), passiveOffset + (activeOffset - passiveOffset) * a,
            LerpUnclamped(passiveWidth, activeWidth, a));
    else if (highlighted)
      Place(LerpUnclamped(activeScale, passiveScale, a), activeOffset + (passiveOffset - activeOffset) * a,
            LerpUnclamped(activeWidth, passiveWidth, Clamp01(animationCurve.Evaluate(t / time))));
    else
      Place(passiveScale, passiveOffset, passiveWidth);
    co_await EndOfFrame{};
  }
  // Without a duration the loop is skipped, so the end state is set here.
  if (time <= 0) Place(activate ? activeScale : passiveScale, activate ? activeOffset : passiveOffset,
                       activate ? activeWidth : passiveWidth);
  highlighted = activate;
}

}  // namespace dravik
