/*
 * Builds the card that shows a garage level with the progress toward the next one, and fills it
 * from a player's garage state. Create lays the card out with no player data in it; SetContent
 * writes level, points and bar, and can run again whenever newer data arrives. On a tappable card
 * a click clears the garage level's attention marker and then pushes the level page.
 */
#include "garage/garage/garage_level_widget.h"

#include <fmt/format.h>

#include "engine/ui/theme.h"
#include "frontend/buttons/button_ids.h"
#include "frontend/buttons/ui_button_data.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/widgets/markers/attention_marker_item.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "garage/garage/garage_support.h"
#include "garage/garage/garage_widgets.h"
#include "toolbox/text/colors.h"

namespace dravik {

ui::Placed<GarageLevelWidget> GarageLevelWidget::Create(ui::Node parent, std::string name, bool tappable) {
  using namespace theme;
  auto card = Card(parent, std::move(name), palette::RAISED);
  auto widget = card.With<GarageLevelWidget>();
  auto column = card.Column("Column", {.gap = 12, .padding = ui::Padding::Sides(36, 20)});
  column.Free().Fill();
  auto top = column.Row("Top", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  top.Size(-1, 64);
  auto icon = IconLabel(top, "Icon", Icon::Settings, 52, Colors::token_garage);
  icon.Size(64, 64);
  widget->levelText = garage::LocalizedText(top, "Level", theme::Sized(HeadingStyle(), 48, palette::TEXT)).Flex(1).Size(-1, 64);
  widget->levelText->TextComponent()->SetAutoSize(true, 28, 48);
  // The numbers and the maxed text share one place at the right.
  auto right = top.Child("Right");
  right.Size(200, 64);
  auto numbers = right.Literal("Points", "", theme::Sized(ButtonStyle(), 40, palette::MUTED));
  numbers->SetAlign(HAlign::Right);
  numbers.Free().Fill();
  widget->tokenSliderText = numbers;
  widget->rankMaxedText = garage::LocalizedText(right, "Maxed", theme::Sized(ButtonStyle(), 40, palette::GOOD)).Free().Fill();
  widget->rankMaxedText->SetTag("MENU_UPGRADE_MAXED");
  widget->rankMaxedText->TextComponent()->SetAlign(HAlign::Right);
  // Off from the start, so the maxed text can't show before SetContent has found the last level
  // reached.
  widget->rankMaxedText->SetTextEnabled(false);
  widget->tokenSlider = garage::ProgressBar(column, "Bar", 28, Colors::token_garage);
  if (tappable) {
    auto button = card.With<ui::Button>();
    button->useColors = false;
    button->pressScale = 0.97f;
    *button->onClick += dravik::Bind(widget.Get(), &GarageLevelWidget::OnClick_OpenGarageLevelPage);
    auto data = card.With<UIButtonData>();
    data->buttonId = std::string(ButtonIds::Overlay::GARAGE_LEVEL);
    // A new level is news until the level page is opened.
    AttentionMarkerItem::Create(card, {{AttentionCategory::GarageLevel, std::string(ButtonIds::Overlay::GARAGE_LEVEL)}});
  }
  return widget;
}

void GarageLevelWidget::SetContent(const PlayerIdentity& identity) {
  auto* blob = garage::StaticBlob();
  // Returning before `filled` is set keeps HasContent false, and GaragePage relies on that to skip
  // its level check until a real level has been shown.
  if (!blob) return;
  filled = true;
  level = identity.garageState.garageLevel;
  // The stored level counts from zero, so a stored 0 reads as level 1.
  if (levelText) levelText->SetFormat("MENU_GARAGE_LEVEL_FORMAT", {std::to_string(level + 1)});
  const auto& requirements = blob->garage.levelPointRequirements;
  // Each entry is the price of leaving the level with that index. With 3 entries, levels 0 to 2
  // have a next level and level 3 is maxed. A negative level counts as maxed too, which keeps the
  // index below in range.
  bool maxed = level < 0 || level >= static_cast<int32_t>(requirements.size());
  int32_t tokens = identity.garageState.currentGarageTokens;
  if (!maxed) {
    int32_t required = requirements[static_cast<size_t>(level)];
    // A requirement of 0 is met at once: a full bar rather than a division by nothing.
    float progress = required > 0 ? static_cast<float>(tokens) / static_cast<float>(required) : 1.0f;
    // Only the bar is clamped. With 150 tokens of 100 it stands full while the text still reads
    // "150/100".
    if (tokenSlider) tokenSlider->SetFillAmount(std::clamp(progress, 0.0f, 1.0f));
    if (tokenSliderText) tokenSliderText->SetText(fmt::format("{}/{}", tokens, required));
  } else if (tokenSlider) {
    tokenSlider->SetFillAmount(1);
  }
  // The two texts lie over each other in the same box, so one must go off whenever the other comes
  // on.
  if (rankMaxedText) rankMaxedText->SetTextEnabled(maxed);
  if (tokenSliderText) tokenSliderText->SetEnabled(!maxed);
}

void GarageLevelWidget::OnClick_OpenGarageLevelPage() {
  AttentionMarkerManager::ClearAttentionTarget(AttentionCategory::GarageLevel,
                                               {std::string(ButtonIds::Overlay::GARAGE_LEVEL)});
  if (PageManager::HasInstance()) PageManager::Require().Push(PageIds::Overlay::GARAGE_LEVEL);
}

}  // namespace dravik
