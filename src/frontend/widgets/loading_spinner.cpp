/*
 * Builds a row of three round dots and hands their images, left to right, to the SpinnerDots
 * component on that same row.
 */
#include "frontend/widgets/loading_spinner.h"

#include "engine/ui/theme.h"
#include "frontend/buttons/ui_button.h"

namespace dravik {

ui::Node LoadingSpinner(ui::Node parent, std::string name, float dotSize) {
  auto dots = parent.Row(std::move(name), {.gap = dotSize * 0.75f, .align = ui::Align::Center, .stretch = false});
  auto spin = dots.With<SpinnerDots>();
  for (int i = 0; i < 3; ++i) {
    auto dot = dots.Panel("Dot" + std::to_string(i), theme::palette::ACCENT, theme::RoundedSprite(dotSize / 2));
    dot.Size(dotSize, dotSize);
    // Dots are decoration only, so they must not catch touches meant for what lies beneath.
    dot.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
    spin->dots.push_back(dot.Obj()->Get<ui::Image>());
  }
  return dots;
}

}  // namespace dravik
