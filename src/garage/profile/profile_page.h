// The overlay "PROFILE": the player's name, icon and reputation over four tabs (the reputation track,
// the racing licence, the driver's gear and the mentors), and the ways on to the player's own card,
// the active perks and the name and icon editor. The header pushes it without a parameter; a
// parameter names the tab to open by number ("1" the licence). It follows the cached identity from
// show to hide, and tells each tab body when its tab opens and when it is left.
//
//   PageManager::Require().Push(PageIds::Overlay::PROFILE, "1");  // the licence tab
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/player/player_identity.h"
#include "data/static/reward_tracks.h"
#include "engine/core/task.h"
#include "frontend/pages/page.h"
#include "frontend/ui/layout_view.h"
#include "frontend/widgets/icons/player_icon_widget.h"
#include "frontend/widgets/tab_group.h"
#include "garage/profile/profile_tab_view.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class LicenseTabView;
class GearTabView;
class RefreshHandler;

// The reputation reward track that fills the reputation tab. The career screens own it; until they
// plug one in, the tab shows the reputation alone.
class IReputationTrack {
 public:
  virtual ~IReputationTrack() = default;
  virtual void Initialize(const std::vector<DataCareerRewardTrackItem>& items, ui::Node container) = 0;
  virtual void RefreshState(int32_t reputation, const DataReputationTrackState& state) = 0;
};

class ProfilePage : public Page {
 public:
  enum class ProfileTabs { Null = -1, Reputation = 0, License = 1, Gear = 2, Mentors = 3 };
  static constexpr int TAB_COUNT = 4;

  // Makes the track in the reputation tab's container; none leaves the tab without one.
  using ReputationTrackMaker = std::function<Ref<IReputationTrack>(ui::Node container)>;
  static void PlugReputationTrack(ReputationTrackMaker maker) { reputationTrackMaker = std::move(maker); }

  // The parameter as a decimal number; Reputation when it is empty or no number.
  static ProfileTabs ParseExtraParam(const std::string& extraParam);
  // The tab's id in the strip: the value's name ("License"); empty for a value that names no tab.
  static std::string TabId(ProfileTabs tab);

  void OnShow(const std::string& extraParam) override;
  void OnHide() override;
  void Navigate(const std::string& extraParam) override;
  void OnBackButtonPressed() override;

  // Builds the strip on the first call; selects the tab on every call.
  void Initialize(ProfileTabs initialTab);
  void OpenTab(ProfileTabs tab);
  void OnPlayerIdentityRefreshed(const PlayerIdentity* identity);
  void SetIcon(const std::string& iconId, const std::string& badgeId);
  void SetName(const std::string& playerName);

  void OnClick_Retry();
  void OnClick_Close();
  void OnClick_OpenPlayerCard();
  void OnClick_OpenActivePerks();
  void OnClick_EditPlayer();

  ProfileTabs CurrentTab() const { return static_cast<ProfileTabs>(currentTab); }
  LayoutType Layout() const { return layoutView ? layoutView->ActiveLayout() : LayoutType::Empty; }
  Ref<TabGroup> TabStrip() const { return tabGroup; }
  Ref<ProfileTabView> TabBody(ProfileTabs tab) const;
  // Puts another body in the tab's place (hidden until its tab opens); the licence state still goes
  // to the licence tab's own view.
  void SetTabBody(ProfileTabs tab, Ref<ProfileTabView> body);
  Ref<ui::Text> CareerPointsText() const { return textCareerPoints; }
  Ref<TextLocalized> PlayerNameText() const { return textPlayerName; }
  Ref<PlayerIconWidget> IconWidget() const { return playerIconWidget; }
  bool HasIdentityHandler() const { return static_cast<bool>(refreshHandler); }

 protected:
  void Build(ui::Node content) override;

 private:
  Task task_Initialize();
  // The gear tab's driver preview, which shows only while that tab is open.
  std::vector<Ref<Object>> Combiners() const;

  static inline ReputationTrackMaker reputationTrackMaker;

  std::array<Ref<ProfileTabView>, TAB_COUNT> tabCanvases;
  Ref<GearTabView> gearView;
  Ref<IReputationTrack> scroller;
  Ref<LicenseTabView> licenseView;
  Ref<Object> careerTrackContainer;
  Ref<ui::Text> textCareerPoints;
  Ref<ui::Text> textTrackPoints;  // the reputation tab's own figure
  Ref<TextLocalized> textPlayerName;
  Ref<PlayerIconWidget> playerIconWidget;
  Ref<LayoutViewOld> layoutView;
  Ref<TabGroup> tabGroup;
  Ref<RefreshHandler> refreshHandler;
  int currentTab = -1;
  bool initialized = false;
  TaskHandle initializeTask;
};

}  // namespace dravik
