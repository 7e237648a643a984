// The main page's panel about the selected car: name, maker, tier, rarity, power against its maximum,
// fuel with the time to the next unit, and trophies. It follows the cached player and refreshes the fuel
// once a second; a tap opens the car's upgrade page, the trophy badge its ranking page.
#pragma once

#include "data/player/player_identity.h"
#include "data/static/car_config.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "garage/carviews/ui_victory_point_info.h"
#include "online/refresh_handler.h"
#include "toolbox/localization/text_localized.h"
#include "toolbox/time/recurring_action.h"

namespace dravik {

class UIMainPageCarWidget : public Component {
 public:
  Ref<TextLocalized> textCarName, textManufacturerName, textRarity;
  Ref<ui::Text> textFuelAmount, textFuelMax, textFuelTimer;
  Ref<ui::Text> textPower, textMaxPower, textTier;
  Ref<ui::Image> tierBadge;
  Ref<Object> noFuelRequiredRoot;
  Ref<Object> trophyRoot;
  Ref<ui::Text> textTrophies;
  Ref<ui::Image> trophyIcon;
  Ref<UIVictoryPointInfo> uiVictoryPointInfo;

  // The panel under the parent.
  static Ref<UIMainPageCarWidget> Create(ui::Node parent, std::string name);

  void OnEnable() override;
  void OnDisable() override;

  void Clear();
  void OnIdentityRefreshed(const PlayerIdentity* identity);
  void OnClick_ShowUpgradeCar();
  void OnClick_ShowRanking();
  const DataCarConfig* CurrentCar() const { return hasCar ? &currentCar : nullptr; }
  bool Refreshing() const { return routine.IsRunning(); }

 private:
  Task task_RefreshData(PlayerIdentity identity);
  void UpdateFuel();

  Ref<RefreshHandler> refreshHandler;
  Ref<RecurringAction> fuelTimerRefresh;
  DataCarConfig currentCar;
  bool hasCar = false;
  bool ftuePvp = false;
  TaskHandle routine;
};

}  // namespace dravik
