/*
 * Builds the hint as a fixed box around one "Hand" object with ring, finger, check mark and
 * caption, and gives the component the references it animates. The component sits on the outer box
 * and the hand starts inactive, so Show can switch the hand on, while one canvas group fades all
 * of it.
 */
#include "engine/ui/theme.h"
#include "race/hud/finger_hint.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

Ref<FtueFingerUI> FtueFingerUI::Create(ui::Node parent) {
  auto root = parent.Child("FingerHint");
  root.Free().Anchor(ui::Align::Center).Size(640, 520).At(0, -260);
  auto hint = root.With<FtueFingerUI>();
  auto hand = root.Child("Hand");
  hand.Fill();
  auto group = hand.With<ui::CanvasGroup>();
  group->blocksRaycasts = false;
  group->interactable = false;
  hint->group = group;
  hint->hand = hand.Obj();

  auto ring = hand.Panel("Ring", Color(1, 1, 1, 0.28f), theme::RoundedSprite(70));
  // Animate writes the ring's position with the same height of 45, so a change here has to be made
  // there too.
  ring.Free().Anchor(ui::Align::Center).Size(140, 140).At(0, 45);
  ring.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  hint->ring = ring.Obj();
  hint->restPosition = {30, -30};
  auto finger = theme::IconLabel(hand, "Finger", theme::Icon::Touch, 200, theme::palette::TEXT)
                    .Free()
                    .Anchor(ui::Align::Center)
                    .Size(250, 250)
                    .At(hint->restPosition.x, hint->restPosition.y);
  hint->finger = finger.Obj();
  auto check = theme::IconLabel(hand, "Correct", theme::Icon::Check, 150, theme::palette::GOOD)
                   .Free()
                   .Anchor(ui::Align::Top)
                   .Size(190, 190)
                   .At(0, 0);
  check->Owner().SetActive(false);
  hint->correctMark = check->OwnerRef();

  auto style = theme::HeadingStyle();
  style.size = 56;
  style.align = HAlign::Center;
  // Read over any car or sky.
  style.outlineWidth = 4;
  style.outlineColor = Color(0.05f, 0.06f, 0.08f, 0.85f);
  auto label = hand.Text("Caption", "", style).Free().Anchor(ui::Align::Bottom).Pivot(0.5f, 0).Size(640, 80).At(0, 0);
  // SetFingerAnimation looks this component up on the label's object to set the caption; without
  // it the text would stay empty.
  label->Owner().Add<TextLocalized>();
  hint->label = label;
  hand.Obj()->SetActive(false);
  return hint;
}

}  // namespace dravik
