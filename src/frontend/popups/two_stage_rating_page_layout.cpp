/*
 * Builds the rating card with both stages laid over each other in the same space, and a LayoutView
 * that switches between them. Each stage has the same icon, title, text and button row, so one
 * local helper makes both and only the buttons are added separately.
 */
#include "engine/ui/theme.h"
#include "frontend/popups/two_stage_rating_page.h"

namespace dravik {

void TwoStageRatingPromptPage::Build(ui::Node content) {
  using namespace theme::palette;
  content.Panel("Dimmer", DIMMER).Fill();
  // Centred in the space under the menu header's strip, which a landscape screen leaves just tall enough.
  auto card = theme::Card(content, "Card");
  card.Anchor(ui::Align::Center).Size(900, 760).At(0, -theme::HEADER_HEIGHT / 2);
  stages = card.With<LayoutView>();
  stages->useSetActive = true;

  // Returns the empty button row for the caller to fill. The name given here becomes the column's
  // object name, which the Find calls below rely on, so the two must change together.
  auto stage = [&](std::string name, theme::Icon icon, std::string_view title, std::string_view text) {
    auto column = card.Column(std::move(name), {.gap = theme::GAP, .padding = ui::Padding::All(theme::MARGIN),
                                                .align = ui::Align::Top});
    column.Fill();
    theme::IconLabel(column, "Icon", icon, 140, ACCENT).Size(-1, 170);
    theme::Heading(column, "Title", title)->SetAlign(HAlign::Center);
    theme::Body(column, "Text", text).Flex(-1, 1)->SetAlign(HAlign::Center);
    auto buttons = column.Row("Buttons", {.gap = theme::GAP, .expand = true});
    buttons.Size(-1, theme::BUTTON_HEIGHT).Flex(-1, 0);
    return buttons;
  };
  auto ask = stage("Ask", theme::Icon::Star, "RATING_TITLE", "RATING_TEXT");
  theme::QuietButton(ask, "Decline", "RATING_DECLINE", Bind(&TwoStageRatingPromptPage::onClick_Decline));
  theme::PrimaryButton(ask, "Rate", "RATING_RATE", Bind(&TwoStageRatingPromptPage::onClick_Rate));
  auto report = stage("Report", theme::Icon::Settings, "RATING_REPORT_TITLE", "RATING_REPORT_TEXT");
  theme::QuietButton(report, "Close", "GENERAL_CLOSE", Bind(&TwoStageRatingPromptPage::onClick_Close));
  theme::PrimaryButton(report, "Report", "RATING_REPORT", Bind(&TwoStageRatingPromptPage::onClick_Report));
  // The order matters: SetStage selects index 0 for the question and index 1 for the report.
  stages->layouts = {card.Obj()->Find("Ask")->GetOrAdd<ui::CanvasGroup>(),
                     card.Obj()->Find("Report")->GetOrAdd<ui::CanvasGroup>()};
  stages->SetActiveIndex(0);
}

}  // namespace dravik
