// The car upgrade page ("OVERLAY_CAR_UPGRADE"): one car over the menu's podium with its header (name,
// manufacturer, class, rarity, power, fuel) and three pages chosen by buttons: Power (stat upgrades
// and rank-ups), Tuning (import parts) and Customize (paint and decals). Nothing done here is sent at
// once: each change is applied to the cached identity and waits; the page sends the waiting garage
// changes and then the waiting identity update when it hides, and the garage changes alone when the
// game is paused. Opening an owned car selects it; a car the player does not own is shown as a
// preview and nothing can be bought or painted on it.
// The opener pushes the page and calls SetContent; pushed by id alone, the extra parameter names the
// car, optionally followed by "|" and the tab to open.
#pragma once

#include <string>
#include <vector>

#include "data/static/car_config.h"
#include "engine/animation/animator.h"
#include "frontend/pages/page.h"
#include "frontend/widgets/markers/attention_marker_item.h"
#include "garage/garage/car_ranking_widget.h"
#include "garage/garage/garage_level_widget.h"
#include "garage/upgrade/car_customization_view.h"
#include "garage/upgrade/car_stats_upgrade_view.h"
#include "garage/upgrade/car_tuning_upgrade_view.h"

namespace dravik {

class StandalonePlayerVisualLoader;
class RefreshHandler;

class CarUpgradeTabPageButton : public Component {
 public:
  Ref<ui::Text> tabNameText;
  Ref<Object> activeImage, inactiveImage;
  Ref<AttentionMarkerItem> markerItem;
  Color activeColor = Color(0, 0, 0, 1);
  Color inactiveColor = Color(1, 1, 1, 1);

  // The Customize button's marker stands for new customisations and this car's own new decals.
  void Initialize(ITabViewContext* view, std::function<void(ITabViewContext*)> onClick, const std::string& carId);
  void SetActiveStatus(bool active);
  void OnClick();
  ITabViewContext* TabView() const { return tabView; }
  bool IsActive() const { return isActive; }

 private:
  ITabViewContext* tabView = nullptr;  // a view of the same page, which outlives its buttons
  std::function<void(ITabViewContext*)> onButtonClicked;
  bool isActive = false;
};

class CarUpgradeView : public Component {
 public:
  Ref<ui::Text> carNameLabel, carManufacturerLabel, carTierText, powerText, maxPowerText, rarityText;
  Ref<ui::Text> textFuelAmount, textFuelMax, textFuelTimer;
  Ref<GarageLevelWidget> garageLevelWidget;
  Ref<CarRankingWidget> carRankingWidget;
  Ref<Object> rootPreview, loadingRoot, errorRoot, readyRoot;
  Ref<Object> rootOwned;  // shown in the preview strip's place for a car the player owns
  Ref<CarStatsUpgradeView> carStatsUpgradeView;
  Ref<CarTuningUpgradeView> carTuningUpgradeView;
  Ref<CarCustomizationView> carCustomizationView;
  Ref<Object> tabPageButtonsContainer;
  // Tinted with the car's rarity colour, each keeping its own alpha.
  std::vector<Ref<ui::Graphic>> coloredImages, coloredRegularImages;
  // Its colour states follow the rarity: normal, highlighted and selected the colour, pressed halfway to black.
  Ref<ui::Button> rankButton;

  void Initialize(const DataCarConfig& car, const std::string& tabTag);
  void OpenTabPage(ITabViewContext* view);
  StatId GetCurrentUpgradeTabType() const;
  const std::string& ActiveTab() const { return activeTab; }
  void OnHide();
  void OnClick_Retry();

  const std::vector<Ref<CarUpgradeTabPageButton>>& PageButtons() const { return tabPageButtons; }
  const DataCarConfig& Car() const { return carData; }

  void OnDisable() override;
  void Update() override;

 private:
  enum class Layout { Loading = 1, Error = 2, Ready = 3 };
  void SetLayout(Layout layout);
  void OnPlayerIdentityRefreshed(const PlayerIdentity* identity);
  void ShowFuel();
  Ref<CarUpgradeTabPageButton> MakePageButton(ITabViewContext* view);

  std::vector<Ref<CarUpgradeTabPageButton>> tabPageButtons;
  Ref<RefreshHandler> refreshHandler;
  DataCarConfig carData;
  std::optional<GeneratingInventoryValue> fuel;  // the shown car's, captured at the last refresh
  float untilFuelUpdate = 0;  // unscaled seconds
  bool isInitialized = false;
  std::string activeTab;
  std::string firstTabToOpen;
};

class CarUpgradePage : public Page {
 public:
  void SetContent(const DataCarConfig& car, const std::string& tabTag = {});
  const std::string& ActiveTab() const;
  StatId CurrentUpgradeTabType() const;
  bool IsPreview() const { return isPreview; }
  Ref<CarUpgradeView> View() const { return carUpgradeView; }
  Ref<Animator> CarAnimator() const { return carAnimator; }

  void OnShow(const std::string& extraParam) override;
  void OnHide() override;
  void OnBackButtonPressed() override;
  void CloseView();
  void OnClick_SelectCar();

  void Awake() override;

 protected:
  void Build(ui::Node content) override;

 private:
  void OnApplicationPause(bool paused);
  static Ref<StandalonePlayerVisualLoader> VisualLoader();

  Ref<CarUpgradeView> carUpgradeView;
  // The podium car's animation, played again from its start each time the page shows.
  Ref<Animator> carAnimator;
  bool isPreview = false;
};

}  // namespace dravik
