/*
 * Runs the rating prompt as two stages of one page. OnShow requests a store token while the player
 * reads the question, and onClick_Rate uses whatever has arrived by then without waiting.
 * Declining keeps the page open and switches it to the report stage, whose two buttons both close
 * it.
 */
#include "frontend/popups/two_stage_rating_page.h"

#include "analytics/catalogue/analytics_hit.h"
#include "engine/core/log.h"
#include "frontend/pages/settings/settings_services.h"

namespace dravik {

void TwoStageRatingPromptPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  SetStage(false);
  reviewManager = CreateReviewPrompt();
  playReviewInfo.reset();
  reviewInfoReady = false;
  // Numbers this showing. If the token asked for in showing 1 arrives during showing 2, mine is 1
  // and showing is 2, so it is ignored.
  int mine = ++showing;
  // Dropped with the page, and for an earlier showing.
  Callback<std::optional<ReviewToken>> onToken = Bind([this, mine](std::optional<ReviewToken> token) {
    if (mine != showing || !token) return;
    playReviewInfo = std::move(token);
    reviewInfoReady = true;
  });
  reviewManager->RequestReviewFlow([onToken](std::optional<ReviewToken> token) { onToken(std::move(token)); });
}

void TwoStageRatingPromptPage::SetStage(bool report) {
  rateToReport = report;
  // The indices follow the order of stages->layouts in Build: 0 asks, 1 offers the report.
  if (stages) stages->SetActiveIndex(report ? 1 : 0);
}

void TwoStageRatingPromptPage::onClick_Rate() {
  PopSelf();
  AnalyticsHit::GiveRating(true);
  // Without the store's token there is no flow to launch.
  if (!playReviewInfo || !reviewManager) {
    Log::Info("Menus", "no review token from the store; the review is not shown");
    return;
  }
  auto client = reviewManager;  // kept alive until the flow reports its end
  auto token = *playReviewInfo;
  client->LaunchReviewFlow(token, [client] {});
  // The token serves one launch; the next showing requests its own.
  playReviewInfo.reset();
}

void TwoStageRatingPromptPage::onClick_Decline() {
  SetStage(true);
  AnalyticsHit::GiveRating(false);
}

void TwoStageRatingPromptPage::onClick_Report() {
  if (auto* services = settings_services::Get()) services->OpenSupportPage();
  AnalyticsHit::ReportProblem(true);
  PopSelf();
}

void TwoStageRatingPromptPage::onClick_Close() {
  AnalyticsHit::ReportProblem(false);
  PopSelf();
}

}  // namespace dravik
