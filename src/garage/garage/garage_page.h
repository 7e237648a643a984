// The Garage tab ("GARAGE"): the car grid by tier and the garage level, both redrawn from the cached
// player while the tab shows. A card's upgrade opens the car's upgrade page; the selection made here is
// sent when the tab hides, as one identity update. A garage level gained elsewhere is announced with
// "GARAGE_LEVELUP" once the garage tokens have flown in and no car reveal is up.
#pragma once

#include <optional>

#include "frontend/tabs/main_view_page.h"
#include "garage/garage/car_selection_view.h"
#include "garage/garage/garage_level_widget.h"
#include "online/refresh_handler.h"

namespace dravik {

// Places the garage level above the cars on a portrait screen and beside them on a landscape one.
class GarageSplit : public Component {
 public:
  Ref<ui::Rect> top, cars;
  void LateUpdate() override;

 private:
  Vec2 laidOutFor{-1};
};

class GaragePage : public MainViewPage {
 public:
  enum class GarageMenuState { Loading = 0, Error = 1, Available = 2 };

  GarageMenuState MenuState() const { return menuState; }
  void SetMenuState(GarageMenuState state);

  void OnShow(const std::string& extraParam) override;
  void OnHide() override;
  void OnFocusGained() override;
  // Before the tab is first opened, the cards are made from the cached player a slice at a time, so
  // that opening the tab only redraws them.
  void Update() override;

  void OnPlayerIdentityRefreshed(const PlayerIdentity* identity);
  void OnClick_Retry();
  void CheckIfGarageLevelUpgraded(int32_t level);

  Ref<CarSelectionView> CarSelection() const { return carSelectionView; }
  Ref<GarageLevelWidget> LevelWidget() const { return garageLevelWidget; }
  std::optional<int32_t> LastCheckedLevel() const { return garageLevel; }

 protected:
  void Build(ui::Node content) override;

 private:
  Task task_SetContent(PlayerIdentity identity);
  Task task_CheckIfGarageLevelUpgraded();
  void StartLevelCheck();
  void OpenUpgrade(Ref<CarSelectionItem> item);

  Ref<CarSelectionView> carSelectionView;
  Ref<GarageLevelWidget> garageLevelWidget;
  Ref<Object> rootLoading, rootError, rootGarage;
  GarageMenuState menuState = GarageMenuState::Loading;
  Ref<RefreshHandler> refreshHandler;
  std::optional<int32_t> garageLevel;
  bool prefilled = false;
  std::vector<TaskHandle> levelChecks;
};

}  // namespace dravik
