// The two-stage rating prompt ("TWOSTAGE_RATING"): first it asks whether the player likes the game;
// yes opens the store's in-app review, no turns the card to an offer to report a problem on the
// support web page. Each showing asks the store for a fresh review token; without one no review flow
// is launched.
#pragma once

#include <memory>
#include <optional>

#include "frontend/pages/page.h"
#include "frontend/ui/layout_view.h"
#include "platform/review_prompt.h"

namespace dravik {

class TwoStageRatingPromptPage : public Page {
 public:
  void OnShow(const std::string& extraParam) override;

  void onClick_Rate();
  void onClick_Decline();
  void onClick_Report();
  void onClick_Close();

  bool RateToReport() const { return rateToReport; }
  bool ReviewInfoReady() const { return reviewInfoReady; }

 protected:
  void Build(ui::Node content) override;

 private:
  void SetStage(bool report);

  Ref<LayoutView> stages;
  std::shared_ptr<ReviewPrompt> reviewManager;
  std::optional<ReviewToken> playReviewInfo;
  bool reviewInfoReady = false;
  bool rateToReport = false;
  int showing = 0;  // a late token of an earlier showing is dropped
};

// Registered as "TWOSTAGE_REPORT"; nothing opens it yet.
class TwoStageRatingPromptReportPage : public Page {};

}  // namespace dravik
