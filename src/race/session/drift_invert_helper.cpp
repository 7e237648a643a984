#include "race/session/drift_invert_helper.h"

#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/confirmation_page.h"
#include "race/session/race_seams.h"
#include "simulation/track/track_feature.h"
#include "toolbox/settings/settings.h"

namespace dravik {

namespace {

class RaceSettings final : public SettingsRace {
 public:
  // The corners take the new controls at once: the next swipe drifts the new way.
  void OnDriftInvertChanged(bool inverted) override {
    TrackCorner::invertedDrift = inverted;
    if (DriftInvertHelper::HasInstance()) DriftInvertHelper::Instance()->OnDriftInvertChanged();
  }
  // The pause menu's toggle turns the race camera itself.
  void OnHoodCamChanged(bool) override {}
};

}  // namespace

SettingsRace* DriftInvertHelper::SettingsLink() {
  static RaceSettings link;
  return &link;
}

void DriftInvertHelper::Start() {
  StartTask([](DriftInvertHelper* self) -> Task {
    co_await Until([] { return Settings::IsReady(); });
    self->RefreshTexts();
  }(this));
}

void DriftInvertHelper::RefreshTexts() {
  bool inverted = Settings::InvertDrift();
  const char* left = inverted ? "FEEDBACK_WRONG_DRIFT_LINE_2_RIGHT" : "FEEDBACK_WRONG_DRIFT_LINE_2_LEFT";
  const char* right = inverted ? "FEEDBACK_WRONG_DRIFT_LINE_2_LEFT" : "FEEDBACK_WRONG_DRIFT_LINE_2_RIGHT";
  if (textDriftLeft) textDriftLeft->SetFormat("TUTORIAL_DESC_CORNER1_LINE2_V2", {std::string(left)});
  if (textDriftRight) textDriftRight->SetFormat("TUTORIAL_DESC_CORNER2_LINE2_V2", {std::string(right)});
}

void DriftInvertHelper::EndPause() {
  if (auto* pause = RacePause::Current()) pause->PauseGame(false, std::string(PAUSE_SOURCE));
}

void DriftInvertHelper::RecordInvalidSwipe() {
  ++invalidSwipes;
  if (invalidSwipes < INVALID_SWIPE_LIMIT || invertQueryDone) return;
  invertQueryDone = true;
  if (auto* pause = RacePause::Current()) pause->PauseGame(true, std::string(PAUSE_SOURCE));
  auto page = PageManager::HasInstance()
                  ? PageManager::Instance()->Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION)
                  : Ref<ConfirmationPage>();
  if (!page) {
    // No page stack to ask in: the race must not stay paused.
    EndPause();
    return;
  }
  auto self = Ref<DriftInvertHelper>(this);
  page->InitYesNo(
      "FTUE_DRIFT_INVERT_TITLE", {}, "FTUE_DRIFT_INVERT_DESC", {},
      [self] {
        // The setter stores the choice and swaps the hints through the settings' link.
        Settings::SetInvertDrift(!Settings::InvertDrift());
        if (self) self->EndPause();
      },
      [self] {
        if (self) self->EndPause();
      });
  // The back key closes the offer as "no": the race must not stay paused behind a closed dialog.
  page->SetCloseAction([self] {
    if (self) self->EndPause();
  });
}

}  // namespace dravik
