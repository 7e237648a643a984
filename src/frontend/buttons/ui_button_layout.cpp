/*
 * Builds two widgets from theme nodes and wires the child objects into their component fields. The
 * spinner button holds a title row and a dot row in the same area, and its state is set last, once
 * the parts it refers to exist.
 */
#include "engine/ui/theme.h"
#include "frontend/buttons/ui_button.h"

namespace dravik {

Ref<SpinnerButton> SpinnerButton::Create(ui::Node parent, std::string name, Callback<> onClick) {
  using namespace theme::palette;
  // The label starts empty here and is filled later through the localised text component that is
  // added to it below.
  auto node = theme::PrimaryButton(parent, std::move(name), "", std::move(onClick));
  Ref<ui::Button> b = node;
  auto sb = node.With<SpinnerButton>();
  sb->button = b;
  sb->background = node.Obj()->Get<ui::Image>();
  sb->colorActive = ACCENT;
  sb->colorLocked = RAISED;
  sb->colorInactive = ACCENT.WithAlpha(0.4f);
  // The title row: an optional icon and the label, centred together.
  auto label = node.Obj()->Find("Label");
  auto title = node.Row("Title", {.gap = 16, .align = ui::Align::Center, .stretch = false});
  title.Free().Fill(16);
  auto icon = title.Panel("Icon", Color::White());
  // The icon stays hidden until a title brings a sprite. It takes no raycasts, so a tap on it
  // counts as a tap on the button.
  icon.Size(64, 64).Active(false);
  sb->icon = icon.Obj()->Get<ui::Image>();
  sb->icon->SetRaycastTarget(false);
  label->SetParent(title.Obj(), false);
  sb->text = label->Add<TextLocalized>();
  sb->rootTitle = title.Obj();
  auto dots = node.Row("Spinner", {.gap = 18, .align = ui::Align::Center, .stretch = false});
  dots.Free().Fill();
  auto spin = dots.With<SpinnerDots>();
  for (int i = 0; i < 3; ++i) {
    auto dot = dots.Panel("Dot" + std::to_string(i), TEXT, theme::RoundedSprite(12));
    dot.Size(24, 24);
    dot.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
    spin->dots.push_back(dot.Obj()->Get<ui::Image>());
  }
  sb->spinner = dots.Obj();
  // The decorator's Awake adopts the click event that already carries onClick, so the callback
  // obeys the lock. As a dynamic control with no id yet, it registers only when Initialize is
  // called.
  sb->buttonData = node.With<UIButtonData>();
  sb->buttonData->isDynamic = true;
  sb->SetButtonState(SpinnerButton::State::Active);
  return sb;
}

Ref<UIIconValue> UIIconValue::Create(ui::Node parent, std::string name) {
  auto row = parent.Row(std::move(name), {.gap = 16, .align = ui::Align::Left, .stretch = false});
  row.Size(-1, 72);
  auto item = row.With<UIIconValue>();
  auto icon = row.Panel("Icon", Color::White());
  icon.Size(64, 64);
  item->icon = icon.Obj()->Get<ui::Image>();
  item->icon->SetRaycastTarget(false);
  item->text = theme::Body(row, "Value", "")->Owner().Add<TextLocalized>();
  return item;
}

}  // namespace dravik
