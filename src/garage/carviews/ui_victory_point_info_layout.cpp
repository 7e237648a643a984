/*
 * Builds the panel, which is itself the button that opens the table, and the closed table above
 * it. Create makes the headings of the rarities and tiers and records each tier's heading in
 * rewardRoots. The cells come later, when Initialize calls MakeItem, which finds the row through
 * that heading.
 */
#include "engine/ui/theme.h"
#include "garage/carviews/ui_victory_point_info.h"
#include "garage/garage/garage_support.h"

namespace dravik {
namespace {

using namespace theme;

constexpr float CELL_WIDTH = 150;
constexpr float CELL_HEIGHT = 64;
// One heading and three cells make 600, their gaps 36 and the padding 48: 684 in all.
constexpr float TABLE_WIDTH = 4 * CELL_WIDTH + 3 * 12 + 48;

}  // namespace

Ref<UIVictoryPointInfo> UIVictoryPointInfo::Create(ui::Node parent, std::string name) {
  auto pill = parent.Panel(std::move(name), palette::SUNKEN, RoundedSprite(20));
  pill.Size(190, 50);
  auto info = pill.With<UIVictoryPointInfo>();
  auto row = pill.Row("Row", {.gap = 6, .padding = ui::Padding::Sides(12, 0), .align = ui::Align::Left, .stretch = false});
  row.Free().Fill();
  IconLabel(row, "Icon", Icon::Trophy, 32, palette::ACCENT).Size(36, 50);
  info->textPoints = row.Literal("Points", "0", theme::Sized(ButtonStyle(), 32, palette::TEXT, HAlign::Left)).Size(70, 50);
  auto button = pill.With<ui::Button>();
  button->useColors = false;
  button->pressScale = 0.95f;
  *button->onClick += dravik::Bind(info.Get(), &UIVictoryPointInfo::OnClick_ShowInfo);
  Caption(row, "Label", "VICTORY_POINTS_SHORT").Size(60, 50);

  // The table opens over the panel: a row of the rarities, then a row for each tier.
  auto table = pill.Column("Info", {.gap = 10, .padding = ui::Padding::All(24), .stretch = false});
  // The lower left corner is pinned to the panel's upper left one, moved 20 left and 12 up, so the
  // table grows upwards. Its height is 602: six rows of 64, five gaps, the padding, and 120 for
  // the title row of 100 with its gap and 10 to spare.
  table.Free().Anchor({0, 1}, {0, 1}).Pivot(0, 0).Size(TABLE_WIDTH, 6 * CELL_HEIGHT + 5 * 10 + 48 + 120).At(-20, 12);
  auto backing = table.Panel("Backing", palette::PANEL, RoundedSprite());
  // Free of the column, so the backing takes no row of its own.
  backing.Free().Fill();
  info->infoGroup = table.With<ui::CanvasGroup>();
  auto head = table.Row("Head", {.gap = 12, .align = ui::Align::Left, .stretch = false});
  head.Size(TABLE_WIDTH - 48, 100);
  Heading(head, "Title", "VICTORY_POINTS_TABLE_TITLE").Flex(1).Size(-1, 100);
  IconButton(head, "CloseInfo", Icon::Close, dravik::Bind(info.Get(), &UIVictoryPointInfo::OnClick_CloseInfo))
      .Size(100, 100);
  auto rarities = table.Row("Rarities", {.gap = 12, .align = ui::Align::Left, .stretch = false});
  rarities.Size(TABLE_WIDTH - 48, CELL_HEIGHT);
  // An empty cell above the tier headings, which keeps each rarity's label over its column.
  rarities.Child("Corner").Size(CELL_WIDTH, CELL_HEIGHT);
  for (auto [key, rarity] : {std::pair{"RARITY_UNCOMMON", Rarity::Uncommon}, std::pair{"RARITY_RARE", Rarity::Rare},
                             std::pair{"RARITY_EPIC", Rarity::Epic}}) {
    auto label = rarities.Text(key, key, theme::Sized(ButtonStyle(), 30, garage::RarityColor(rarity), HAlign::Center));
    label.Size(CELL_WIDTH, CELL_HEIGHT);
  }
  for (auto tier : {CarTier::D, CarTier::C, CarTier::B, CarTier::A, CarTier::S}) {
    std::string letter = garage::TierLetter(tier);
    auto tierRow = table.Row("Tier" + letter, {.gap = 12, .align = ui::Align::Left, .stretch = false});
    tierRow.Size(TABLE_WIDTH - 48, CELL_HEIGHT);
    auto heading = tierRow.Panel("Heading", palette::RAISED, RoundedSprite(16));
    heading.Size(CELL_WIDTH, CELL_HEIGHT);
    heading.Literal("Letter", letter, theme::Sized(HeadingStyle(), 40, palette::TEXT, HAlign::Center)).Free().Fill();
    info->rewardRoots.push_back({tier, heading.Obj()});
  }
  // Closed last, because this needs infoGroup to be set.
  info->SetInfoVisible(false);
  return info;
}

Ref<UIVictoryPointInfoItem> UIVictoryPointInfo::MakeItem(const RewardRoot& root) {
  // Without a heading in a row there is no place for the cell; the empty result makes Initialize
  // skip it.
  if (!root.root || !root.root->Parent()) return {};
  auto cell = ui::Node(root.root->Parent()).Child("Cell");
  cell.Obj()->SetActive(false);
  cell.Size(CELL_WIDTH, CELL_HEIGHT);
  // With the heading at 0 the new cell takes place 1 and pushes earlier cells to the right, so
  // cells end up in the reverse of the order they were made in.
  cell.Obj()->SetSiblingIndex(root.root->SiblingIndex() + 1);
  auto item = cell.With<UIVictoryPointInfoItem>();
  item->root = cell.With<ui::CanvasGroup>();
  auto highlight = cell.Panel("Highlight", palette::ACCENT, RoundedSprite(16));
  highlight.Free().Fill();
  item->selectedHighlight = highlight.Obj()->Get<ui::Image>();
  // Covers all but 4 units at each edge, 142 by 56 of the 150 by 64, so the highlight beneath
  // shows as a frame when it is enabled.
  auto inside = cell.Panel("Inside", palette::SUNKEN, RoundedSprite(12));
  inside.Free().Fill(4);
  item->textPoints = inside.Literal("Points", "", theme::Sized(ButtonStyle(), 32, palette::TEXT, HAlign::Center)).Free().Fill();
  return item;
}

}  // namespace dravik
