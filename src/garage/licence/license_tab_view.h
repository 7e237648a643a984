// The racing licence tab of the profile: the licence levels, their missions, claims and go-to buttons.
// One level is shown at a time (the current one on every opening), earlier levels as done and later
// ones locked; the last level has a page of its own with the final rewards. The tab draws from the
// licence state the profile hands it; every claim is the server's to decide, and the tab redraws from
// the refreshed identity.
#pragma once

#include <optional>
#include <vector>

#include "data/player/progress_states.h"
#include "data/static/license.h"
#include "engine/ui/node.h"
#include "frontend/buttons/ui_button.h"
#include "frontend/widgets/dot_page_indicator.h"
#include "frontend/widgets/resources/ui_resource_layout.h"
#include "garage/licence/license_mission_item.h"
#include "garage/profile/profile_tab_view.h"

namespace dravik {

class LicenseTabView : public ProfileTabView {
 public:
  static constexpr float PAST_ALPHA = 0.5f;  // the rewards of a level already passed

  // Builds the tab's body under `body`.
  static Ref<LicenseTabView> Create(ui::Node body);

  Ref<ui::Text> textPage;
  Ref<ui::Text> textProgress;
  Ref<TextLocalized> textRank;
  Ref<SpinnerButton> buttonClaimLevel;
  Ref<ui::Graphic> imageLevelClaimed;
  Ref<ui::CanvasGroup> rewardsCanvas;
  Ref<Object> rewardsLockedDescription;
  Ref<Object> rewardsLockedItem;
  Ref<Object> missionsLockedItem;
  Ref<Object> missionsProgressItem;
  Ref<DotPageIndicator> dotPageIndicator;
  Ref<ui::Image> missionBackground;
  Ref<Object> rootPage;
  Ref<Object> rootFinalPage;
  Ref<Object> rootFinalPageOpen;
  Ref<Object> rootFinalPageLocked;
  Color colorMissionsActive = Color::White();
  Color colorMissionsLocked = Color::White();
  Ref<Object> rootFinalPageClaim;
  Ref<StreamedIcon> levelArt, finalLevelArt;  // the shown level's emblem
  // Where the level claim stands: under an ordinary level's rewards, or on the last level's page.
  Ref<Object> levelClaimHome, finalClaimHome;
  Ref<Object> rewardRow;    // where the shown level's rewards go
  Ref<Object> missionList;  // where the mission rows go
  Ref<Object> finalRewardRow, finalRewardLockedRow;

  void Initialize(const DataLicense& license);
  void RefreshState(const DataLicenseState& state);
  void OnShow() override;

  void SetPage(const std::string& levelId);
  void ChangePage(int32_t offset);
  void OnClick_PrevPage() { ChangePage(-1); }
  void OnClick_NextPage() { ChangePage(1); }
  void OnClick_ClaimLevel();

  std::optional<int32_t> CurrentPage() const { return currentPage; }
  const DataLicense& LicenseData() const { return licenseData; }
  const DataLicenseState& LicenseState() const { return licenseState; }
  const std::vector<Ref<LicenseMissionItem>>& MissionItems() const { return missionItems; }
  const std::vector<Ref<UIResourceLayout>>& RewardItems() const { return rewardItems; }
  const std::vector<Ref<UIResourceLayout>>& FinalPageItems() const { return finalPageItems; }
  const std::vector<Ref<UIResourceLayout>>& FinalPageItemsLocked() const { return finalPageItemsLocked; }

  // The picture of a level's emblem: "ui/licence/" followed by the level id.
  static std::string LevelArtAddress(const std::string& levelId);


 private:
  void Build(ui::Node body);
  // The templates: one mission row in the list, one final reward in its row.
  Ref<LicenseMissionItem> MakeMissionItem();
  Ref<UIResourceLayout> MakeFinalReward(bool locked);
  Ref<UIResourceLayout> MakeLevelReward();
  void RemoveReward(const Ref<UIResourceLayout>& card);

  float rewardScale = 0.8f;  // of the reward cards drawn next, by the screen's shape
  std::optional<int32_t> currentPage;
  DataLicense licenseData;
  DataLicenseState licenseState;
  bool stateReceived = false;
  bool levelClaimInFlight = false;
  std::vector<Ref<LicenseMissionItem>> missionItems;
  std::vector<Ref<UIResourceLayout>> rewardItems;
  std::vector<Ref<UIResourceLayout>> finalPageItems;
  std::vector<Ref<UIResourceLayout>> finalPageItemsLocked;
};

}  // namespace dravik
