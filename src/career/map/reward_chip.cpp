/*
 * Builds the chip's widgets once and fills them with a reward later, so one chip can be shown
 * again with another reward.
 */
#include "career/map/reward_chip.h"

#include "engine/ui/theme.h"
#include "frontend/widgets/hoover/resource_hoover.h"
#include "toolbox/json_fields.h"

namespace dravik {

RewardChip RewardChip::Build(ui::Node parent, std::string name, float height) {
  using namespace theme;
  RewardChip chip;
  auto panel = parent.Panel(std::move(name), palette::SUNKEN, RoundedSprite(height / 2));
  // Everything scales with height: at 40 the panel is 104 by 40, the sprite gets 20, the side
  // padding is 14 and the amount's text size 20.
  panel.Size(height * 2.6f, height);
  auto row = panel.Row("Row", {.gap = 8, .padding = ui::Padding::Sides(height * 0.35f, 0), .align = ui::Align::Center,
                               .stretch = false});
  row.Fill();
  chip.icon = IconLabel(row, "Icon", Icon::Coin, height * 0.62f, palette::TEXT).Size(height * 0.7f, height * 0.7f);
  auto style = ButtonStyle();
  style.size = height * 0.5f;
  // Empty until the first Show.
  chip.amount = row.Literal("Amount", "", style);
  chip.root = panel.Obj();
  return chip;
}

void RewardChip::Show(const ResourceValue& reward) const {
  auto visual = HooverVisual::Of(reward.ID());
  // Each part is tested on its own, so Show also runs on a chip that never went through Build.
  if (icon) {
    icon->SetText(visual.icon);
    icon->SetColor(visual.color);
  }
  if (amount) amount->SetText(RewardAmountText(reward));
}

}  // namespace dravik
