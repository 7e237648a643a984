/*
 * Shows a car's matchmaking rank as a button with badge, number and progress bar. Create builds
 * the parts and binds the press; SetContent fills them and keeps a copy of the car's data, whose
 * id the press passes on to the ranking page.
 */
#include "garage/garage/car_ranking_widget.h"

#include "engine/ui/theme.h"
#include "frontend/buttons/ui_bank.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "garage/garage/garage_support.h"
#include "garage/garage/garage_widgets.h"

namespace dravik {

ui::Placed<CarRankingWidget> CarRankingWidget::Create(ui::Node parent, std::string name) {
  using namespace theme;
  auto card = Card(parent, std::move(name), palette::ACCENT);
  card.Size(300, 110);
  auto widget = card.With<CarRankingWidget>();
  widget->buttonImage = card.Obj()->Get<ui::Image>();
  auto button = card.With<ui::Button>();
  button->useColors = false;
  *button->onClick += dravik::Bind(widget.Get(), &CarRankingWidget::OnClick_ShowRankingPopup);
  // The padding of 14 leaves 82 of the card's 110 in height, enough for the 80 of the badge and
  // the column.
  auto row = card.Row("Row", {.gap = 12, .padding = ui::Padding::All(14), .align = ui::Align::Left, .stretch = false});
  row.Free().Fill();
  auto icon = row.Panel("Badge", Color::White());
  icon.Size(80, 80);
  widget->trophyIcon = icon.Obj()->Get<ui::Image>();
  widget->trophyIcon->SetPreserveAspect(true);
  auto column = row.Column("Numbers", {.gap = 6}).Flex(1);
  column.Size(-1, 80);
  widget->textTrophies = column.Literal("Trophies", "-", theme::Sized(ButtonStyle(), 40, palette::TEXT)).Size(-1, 46);
  widget->trophyProgress = garage::ProgressBar(column, "Progress", 18, palette::TEXT);
  widget->trophyAttentionMarker = AttentionMarkerItem::Create(card, {}, true);
  return widget;
}

void CarRankingWidget::SetContent(const DataCarConfig& data, const DataCarState& carState) {
  carData = data;
  // An unranked car uses rank 0 for its badge and progress, while the text shows "-" to tell it
  // from a real 0.
  int32_t rank = carState.matchmakingRank.value_or(0);
  if (textTrophies)
    textTrophies->SetText(carState.matchmakingRank ? std::to_string(*carState.matchmakingRank) : std::string("-"));
  if (trophyIcon && UIBank::HasInstance())
    if (auto id = data.GetRankingSprite(rank))
      if (auto sprite = UIBank::Instance()->FindSprite(*id)) trophyIcon->SetSprite(*sprite);
  if (trophyProgress) trophyProgress->SetFillAmount(data.GetRankProgress(rank));
  if (trophyAttentionMarker) trophyAttentionMarker->SetDetails({{AttentionCategory::CarRanking, data.id}});
  Color rarity = garage::RarityColor(data.GetRarity());
  // The rarity colour replaces the accent that Create gave the card.
  if (buttonImage) buttonImage->SetColor(rarity);
  // Create does not set this image, hence the check.
  if (highlightImage) highlightImage->SetColor(rarity);
}

void CarRankingWidget::OnClick_ShowRankingPopup() {
  // Before SetContent has supplied a car the id is empty, and a press does nothing.
  if (!carData.id.empty() && PageManager::HasInstance())
    PageManager::Require().Push(PageIds::Overlay::RANKING_INFO, carData.id);
}

}  // namespace dravik
