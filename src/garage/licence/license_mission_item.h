// One mission row of the licence tab: what to do, how far the player is, the reward, and a claim
// button once the target is reached or a go-to button that leads where the mission is done. The row's
// buttons and the row itself carry the mission id after their first-time-flow ids.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "data/enums/feature_tutorial.h"
#include "data/enums/ftue_state.h"
#include "data/static/license.h"
#include "data/player/progress_states.h"
#include "frontend/buttons/highlight.h"
#include "frontend/buttons/ui_button.h"
#include "frontend/ui/canvas_behavior.h"
#include "frontend/widgets/streamed_icon.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

// The feature tutorials a mission's go-to button leads to. Unplugged, such a button tells that its
// goal is not open yet.
class ILicenceTutorials {
 public:
  virtual ~ILicenceTutorials() = default;
  virtual bool IsShown(FeatureTutorial tutorial) const = 0;
  virtual void MarkShown(FeatureTutorial tutorial) = 0;
  virtual void Queue(FeatureTutorial tutorial) = 0;
};

class LicenseMissionItem : public CanvasBehavior {
 public:
  static constexpr std::string_view MISSION_REACH_LEAGUE = "league_rank";
  static constexpr std::string_view MISSION_REACH_MASTERY = "car_mastery";
  static constexpr float DONE_ALPHA = 0.5f;  // a claimed or locked row
  // Tutorial go-to buttons lead somewhere once the first-time flow is past this state.
  static constexpr FtueState TUTORIAL_GOTO_AFTER = FtueState::D_PvPFirst;

  static void PlugTutorials(ILicenceTutorials* tutorials) { licenceTutorials = tutorials; }

  Ref<TextLocalized> textDescription;
  Ref<ui::Text> textProgress;
  Ref<ui::Image> rewardIcon;
  Ref<ui::Text> rewardIconGlyph;  // the reward's kind as an icon, for kinds without a picture
  Ref<ui::Text> rewardAmount;
  Ref<SpinnerButton> buttonClaim;
  Ref<UIButtonData> buttonRedirect;
  Ref<Object> imageClaimed;
  Ref<Object> imageLocked;
  Ref<ui::Image> background;
  Color colorNormal = Color::White();
  Color colorClaimable = Color::White();
  Ref<UIHighlightData> highlightData;

  void SetContent(const DataLicenseMission& data, int32_t progress, bool claimed, bool locked);
  void SetProgress(const DataLicenseMission& mission, const DataLicenseMissionState& state) {
    SetContent(mission, state.progress, state.claimed, false);
  }
  void SetClaimed(const DataLicenseMission& mission) { SetContent(mission, mission.targetValue, true, false); }
  void SetLocked(const DataLicenseMission& mission) { SetContent(mission, 0, false, true); }
  void SetDescription(const DataLicenseMission& mission);

  void OnClick_Goto();
  void OnClick_ClaimReward();

  const DataLicenseMission& MissionData() const { return missionData; }
  // A claim of this mission is waiting for its answer: a row drawn meanwhile keeps its button busy,
  // so a second tap sends no second claim.
  static bool ClaimInFlight(const std::string& missionId) { return claimsInFlight.contains(missionId); }
  bool Claimable() const { return claimable; }

 private:
  static inline ILicenceTutorials* licenceTutorials = nullptr;
  static inline std::set<std::string> claimsInFlight;
  DataLicenseMission missionData;
  bool claimable = false;
};

}  // namespace dravik
