/*
 * Makes the progress bar and localised text that garage layouts reuse; callers keep the returned
 * reference and set amount or text later.
 */
#include "garage/garage/garage_widgets.h"

#include "engine/ui/theme.h"

namespace dravik::garage {

ui::Placed<ui::Image> ProgressBar(ui::Node parent, std::string name, float height, Color color, float flex) {
  // A radius of half the height rounds the ends fully: a 28 high bar gets a radius of 14.
  auto track = parent.Panel(std::move(name), Color::Rgb(0x0b0f15), theme::RoundedSprite(height / 2));
  track.Size(-1, height);
  if (flex > 0) track.Flex(flex);
  track.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto fill = track.Panel("Fill", color);
  fill.Free().Fill(4);
  auto image = fill.Obj()->Get<ui::Image>();
  image->SetType(ui::ImageType::Filled);
  image->SetFill(ui::FillMethod::Horizontal, 0);
  image->SetFillAmount(0);
  image->SetRaycastTarget(false);
  return ui::Placed<ui::Image>(image);
}

ui::Placed<TextLocalized> LocalizedText(ui::Node parent, std::string name, TextStyle style) {
  auto text = parent.Literal(std::move(name), "", std::move(style));
  // The text starts empty and gets its words once a caller sets a tag or format on the localised
  // component.
  return text.With<TextLocalized>();
}

}  // namespace dravik::garage
