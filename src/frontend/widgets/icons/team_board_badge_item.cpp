/*
 * Builds a badge cell in code and fills it later. Create lays a picture plate over a count label
 * and hands both to the item; SetContent then looks the sprite up in the interface bank and
 * formats the count.
 */
#include "frontend/widgets/icons/team_board_badge_item.h"

#include "engine/ui/theme.h"
#include "frontend/buttons/ui_bank.h"

namespace dravik {

Ref<TeamBoardBadgeItem> TeamBoardBadgeItem::Create(ui::Node parent) {
  using namespace theme;
  auto node = ui::Node(Object::CreateInactive("Badge", parent.Obj()));
  node.Size(150, 190);
  auto item = node.With<TeamBoardBadgeItem>();
  auto plate = node.Panel("Plate", palette::SUNKEN, RoundedSprite(24));
  // Plate and count sit at opposite edges of the 190 height: 130 + 52 leaves 8 between them.
  plate.Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1).Size(150, 130);
  plate.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto picture = plate.Child("Picture");
  picture.Free().Fill(10);
  item->badge = picture.With<ui::Image>();
  item->badge->SetRaycastTarget(false);
  // The muted tint marks the placeholder and stays until SetContent finds a sprite and turns it
  // white.
  item->badge->SetColor(palette::MUTED);
  auto style = ButtonStyle();
  style.size = 32;
  auto count = node.Literal("Count", "", style);
  count.Anchor({0, 0}, {1, 0}).Pivot(0.5f, 0).Size(150, 52);
  count->SetAlign(HAlign::Center);
  count->SetRaycastTarget(false);
  item->countText = count->Owner().Add<TextLocalized>();
  return item;
}

void TeamBoardBadgeItem::SetContent(const std::string& id, int32_t value) {
  badgeId = id;
  count = value;
  if (badge)
    if (auto bank = UIBank::Instance())
      if (auto sprite = bank->FindSprite(id + "_SMALL")) {
        badge->SetSprite(*sprite);
        badge->SetColor(Color::White());
      }
  if (countText) countText->SetFormat(COUNT_FORMAT, {std::to_string(value)});
}

}  // namespace dravik
