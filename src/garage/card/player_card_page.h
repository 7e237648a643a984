// The overlay "OVERLAY_PLAYER_CARD": one player's card, the player's own (assembled from the cached
// identity) or another's (asked of the server by public id): name, icon, reputation, licence rank,
// league, team-season badges, the driver in 3D, the team, and the cars, sorted four ways, each opened
// full-screen on a tap.
//
//   if (auto card = PageManager::Require().Push<PlayerCardPage>(PageIds::Overlay::PLAYER_CARD))
//     card->InitializeFromId(publicId);
//
// Pages below the garage (the race's results) cannot call it: they push it by id with the public id as
// the push's parameter, which the page reads when it shows; an empty parameter shows the player's own
// card. A caller's Initialize right after the push starts a later opening, which wins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/account.h"
#include "engine/core/task.h"
#include "engine/ui/text.h"
#include "frontend/pages/page.h"
#include "garage/carviews/car_view_item.h"

namespace dravik {

class DriverVisualization;
class PlayerBadgesWidget;
class PlayerIconWidget;
class StandaloneCarView;
class TeamIconWidget;
class UIButtonData;
class UIDropdown;

class PlayerCardPage : public Page {
 public:
  static constexpr int64_t INIT_TIMESTEP_MS = 5;  // of car-item creation a frame
  static constexpr const char* LAYER = "3D UI";
  static constexpr const char* RENDER_TARGET = "PlayerCardDriver";
  static constexpr Vec3 STAGE_PLACE{200, 500, 0};

  enum class DataState : int32_t { Loading = 0, Error = 1, Data = 2, DataNoTeam = 3 };
  enum class SortType : int32_t { Default = 0, Mastery = 1, Power = 2, Rarity = 3 };

  void InitializeFromSelf();
  void InitializeFromId(const std::string& publicId);
  void Initialize(const answer::PlayerCardData& card, bool isLocalPlayer);

  void SortCars(int32_t sortingType);
  void OnClick_SortDefault() { SortCars(0); }
  void OnClick_SortMastery() { SortCars(1); }
  void OnClick_SortPower() { SortCars(2); }
  void OnClick_SortRarity() { SortCars(3); }
  void OnCarPressed(Ref<CarViewItem> carItem);
  void OnClick_Close();
  void OnShowNextCar(int32_t currentIndex, bool forward);
  // The index of the car shown after currentIndex among count cars (wrapping at both ends).
  static int32_t NextIndex(int32_t currentIndex, bool forward, int32_t count);

  void OnShow(const std::string& extraParam) override;
  void OnHide() override;
  void OnContentActive(bool active) override;

  DataState State() const { return state; }
  const std::vector<Ref<CarViewItem>>& AllCars() const { return allCars; }
  const std::vector<Ref<CarViewItem>>& UnlockedCars() const { return unlockedCars; }
  Ref<DriverVisualization> Driver() const { return driverVisualization; }
  Ref<StandaloneCarView> CarView() const { return carView; }
  int32_t ActiveSort() const { return activeSort; }
  bool LoadingCars() const { return carsTask.IsRunning(); }
  bool HasInitializedCarItems() const { return carsComplete; }
  // Opened again for a new card: every answer and load of an earlier opening is dropped.
  uint64_t Opening() const { return opening; }
  // The labels the card fills.
  Ref<ui::Text> PlayerNameText() const { return textPlayerName; }
  Ref<ui::Text> LeagueText() const { return leagueText; }
  Ref<ui::Text> RankText() const { return rankText; }
  Ref<ui::Text> MemberCountText() const { return memberCountText; }
  const std::vector<Ref<UIButtonData>>& SortButtons() const { return sortButtons; }
  Ref<Object> DriverRoot() const { return driverRoot; }

 protected:
  void Build(ui::Node content) override;

 private:
  // Starts a new opening: drops what the last one still waits for and shows the loading block.
  void BeginOpening();
  void SetState(DataState value);
  void SetPlayerContent(const answer::PlayerCardData& card, bool isLocalPlayer);
  void SetPlayerName(const std::string& name);
  void SetPlayerIcon(const DataPlayerIcon& icon);
  void SetLicenseRank(const std::optional<std::string>& licenseId);
  void SetLeague(const std::optional<std::string>& leagueId);
  void SetTeamContent(const DataTeamsTrack& teamsTrack);
  void InitializeGarageView(const answer::PlayerCardData& card);
  void RefreshCars(const answer::PlayerCardData& card);
  void ShowCars(bool show);
  void ReleaseDriver();
  Task task_InitializeFromSelf(uint64_t forOpening);
  Task task_LoadDriver(DataAvatarState avatarState);
  Task task_LoadCars(answer::PlayerCardData card);

  Ref<UIDropdown> playerDropdown, teamDropdown, garageDropdown;
  Ref<ui::Text> textPlayerName, reputationText, rankText, leagueText;
  Ref<PlayerIconWidget> playerIconWidget;
  Ref<PlayerBadgesWidget> badgesWidget;
  Ref<Object> driverRoot, driverLoadingRoot, driverImage, stageRoot;
  Ref<DriverVisualization> driverVisualization;
  Ref<ui::Text> teamNameText, teamDescriptionText, memberCountText, seasonPointsText, teamTrophiesText;
  Ref<TeamIconWidget> teamIconWidget;
  Ref<Object> carGrid, loadingSpinner;
  std::vector<Ref<UIButtonData>> sortButtons;
  Ref<ui::Text> sortingTypeText;
  Ref<Object> characterBlock, teamBlockNormal, teamBlockEmpty, garageBlock, blockLoading, blockError;
  Ref<StandaloneCarView> carView;
  Ref<ui::Rect> pageColumn;
  std::vector<DataMentorState> mentors;
  DataState state = DataState::Loading;
  std::vector<Ref<CarViewItem>> allCars;
  std::vector<Ref<CarViewItem>> unlockedCars;
  int32_t activeSort = 0;
  bool carsComplete = false;  // an item for every car of the static data
  uint64_t opening = 0;
  TaskHandle selfTask, driverTask, carsTask;
};

}  // namespace dravik
