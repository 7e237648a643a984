// The Tuning page of the car upgrade page: import parts of the car's tier installed into the chosen
// stat for soft currency, one button per rarity with the slot's use and price, and the parts held.
// An install is predicted into the identity at once and sent when the page closes; nothing is
// installed on a car the player does not own.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/player/progress_states.h"
#include "engine/ui/canvas.h"
#include "engine/ui/node.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "frontend/widgets/streamed_icon.h"
#include "garage/upgrade/car_upgrade_tabs.h"
#include "garage/upgrade/level_up_effect.h"
#include "engine/animation/animator.h"
#include "garage/upgrade/tab_view_context.h"

namespace dravik {

class RefreshHandler;

class TuningPurchaseButton : public Component {
 public:
  Ref<ui::Text> upgradeAmountText, tierText, priceText, installedText;
  Ref<StreamedIcon> rarityImage;
  Ref<ui::Button> button;
  Ref<ui::CanvasGroup> canvasGroup;
  Ref<Object> arrowAnimation, highlightAnim;
  Ref<LevelUpEffect> levelupAnimator;  // played on an installed part
  std::vector<Ref<ui::Graphic>> coloredImages;
  StatId statId = StatId::Undefined;

  void InitializeButton(Rarity rarity, const DataCarConfig& car);
  void AssignData(const PlayerIdentity& identity);
  void SetStat(StatId stat);
  void UpdateData();
  void OnClick_Purchase();

  bool Buyable() const { return buyable; }
  Rarity GetRarity() const { return rarity; }

 private:
  DataCarConfig carData;
  DataGarageState garageState;
  Ref<RefreshHandler> refreshHandler;
  std::map<StatId, int32_t> installedImportParts, availableImportParts;
  int32_t installCapacity = 0, price = 0, availableParts = 0;
  int64_t availableSoftCurrency = 0;
  Rarity rarity = Rarity::Undefined;
  bool isInitialized = false, buyable = false;
};

class TuningPartDetails : public Component {
 public:
  Ref<ui::Text> rarityText, tierText, partsLeft;
  Ref<StreamedIcon> rarityImage;
  Ref<ui::CanvasGroup> canvasGroup;
  StatId statId = StatId::Undefined;

  void InitializeDetails(Rarity rarity, const DataCarConfig& car);
  void AssignData(const PlayerIdentity& identity);
  void SetStat(StatId stat);
  void UpdateDisplayedData();

 private:
  DataCarConfig carData;
  Ref<RefreshHandler> refreshHandler;
  std::map<StatId, int32_t> availableImportParts;
  Rarity rarity = Rarity::Undefined;
  bool isInitialized = false;
};

class CarTuningUpgradeView : public Component, public ITabViewContext {
 public:
  static constexpr const char* TAB_TAG = "MENU_UPGRADE_TUNING";

  Ref<CarUpgradeTabsView> carUpgradeTabsView;
  Ref<Object> purchaseButtonsContainer, tuningPartDetailsPanel;
  Ref<ui::Text> partHeaderText;
  Ref<Animator> boxAnimator;  // the box the three pages share
  // The picture beside the chosen stat's name, by stat.
  std::vector<BackgroundImageData> backgroundImageDatas;
  Ref<StreamedIcon> backgroundImage;

  static Ref<CarTuningUpgradeView> Create(ui::Node box);

  std::string TabTag() const override { return TAB_TAG; }
  void Open(const DataCarConfig& car, const PlayerIdentity& identity) override;
  void Close() override;
  void OnTabChanged(StatId tab, int32_t level);

  const std::vector<Ref<TuningPurchaseButton>>& PurchaseButtons() const { return purchaseButtons; }
  const std::vector<Ref<TuningPartDetails>>& Details() const { return tuningDetailsElements; }

 private:
  Ref<TuningPurchaseButton> MakePurchaseButton(Rarity rarity);
  Ref<TuningPartDetails> MakeDetails(Rarity rarity);

  std::vector<Ref<TuningPurchaseButton>> purchaseButtons;
  std::vector<Ref<TuningPartDetails>> tuningDetailsElements;
  DataCarConfig carData;
};

}  // namespace dravik
