/*
 * Assembles the switch from a track and a notch, with the button and the widget both on the track.
 * The widget gets its references and colours first and its state last.
 */
#include "engine/ui/theme.h"
#include "frontend/ui/toggle_widget.h"

namespace dravik {

Ref<ToggleWidget> ToggleWidget::Create(ui::Node parent, std::string name, bool on) {
  using namespace theme::palette;
  auto track = theme::Card(parent, std::move(name), SUNKEN);
  track.Size(176, 88).Flex(0);
  // 44 is half the track's height of 88, as 34 is half the notch's 68; change them together with
  // the sizes.
  track.Obj()->Get<ui::Image>()->SetSprite(theme::RoundedSprite(44));
  auto knob = track.Panel("Notch", MUTED, theme::RoundedSprite(34));
  knob.Free().Anchor(ui::Align::Center).Size(68, 68);
  // Lets presses on the notch reach the track, which holds the button and the drag handlers.
  knob.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto button = track.With<ui::Button>();
  button->useColors = false;
  button->pressScale = 0.96f;
  auto widget = track.With<ToggleWidget>();
  widget->background = track.GetRect();
  widget->notch = knob.GetRect();
  widget->bgImage = track.Obj()->Get<ui::Image>();
  widget->notchImage = knob.Obj()->Get<ui::Image>();
  // The notch rests 8 units from the track's ends: (176 - 68) / 2 - 8 = 46 of the half width 88.
  widget->target = {46.0f / 88.0f, -46.0f / 88.0f};
  widget->bgOnColor = ACCENT;
  widget->bgOffColor = SUNKEN;
  widget->onColor = TEXT;
  widget->offColor = MUTED;
  *button->onClick += widget->Bind([w = widget.Get()] { w->OnClick_ToggleValue(); });
  // Needs the rects, target and colours set above, since it places the notch and paints at once.
  widget->SetOn(on);
  return widget;
}

}  // namespace dravik
