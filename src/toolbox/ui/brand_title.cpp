#include "toolbox/ui/brand_title.h"

#include "engine/ui/theme.h"

namespace dravik {

ui::Node BrandTitle(ui::Node parent, float raise, std::string_view taglineKey) {
  using namespace theme::palette;
  auto brand = parent.Column("Brand", {.gap = 12, .align = ui::Align::Center, .stretch = false});
  brand.Anchor(ui::Align::Center).At(0, raise).Size(BRAND_TITLE_WIDTH, BRAND_TITLE_HEIGHT);
  auto titleStyle = theme::HeadingStyle();
  titleStyle.size = 168;
  titleStyle.align = HAlign::Center;
  titleStyle.wrap = false;
  // The slant leans the last letter out of its box: a little room on both sides keeps it whole.
  brand.Literal("Title", "DRAVIK", titleStyle).Size(BRAND_TITLE_WIDTH, -1);
  auto bar = brand.Panel("Accent", ACCENT, theme::RoundedSprite(8));
  bar.Size(420, 16).With<ui::Slant>(0.2f);
  bar.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  if (!taglineKey.empty()) {
    auto tagStyle = theme::BodyStyle();
    tagStyle.align = HAlign::Center;
    tagStyle.color = MUTED;
    brand.Text("Tagline", taglineKey, tagStyle);
  }
  return brand;
}

}  // namespace dravik
