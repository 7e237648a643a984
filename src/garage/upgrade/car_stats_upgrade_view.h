// The Power page of the car upgrade page: stat levels bought with soft currency and ranks bought with
// the car's blueprints. Every purchase is decided here from the static data and the cached identity,
// predicted into the identity at once and sent when the page closes, as one waiting garage change.
// Nothing is bought or ranked on a car the player does not own.
#pragma once

#include <string>
#include <vector>

#include "data/player/progress_states.h"
#include "engine/core/task.h"
#include "engine/ui/canvas.h"
#include "engine/ui/node.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "frontend/widgets/rank_upgrade_panel_star.h"
#include "garage/upgrade/car_upgrade_tabs.h"
#include "garage/upgrade/level_up_effect.h"
#include "engine/animation/animator.h"
#include "garage/upgrade/tab_view_context.h"

namespace dravik {

class RefreshHandler;
class CarStatsUpgradeView;

// The chosen stat: its level, the next level's price and gain, and the upgrade button.
class PartUpgradePanel : public Component {
 public:
  static constexpr const char* STAR_UP_PROMPT_TAG = "MENU_GARAGE_STAR_UP_TO_UPGRADE";
  static constexpr const char* FULLY_UPGRADED_TAG = "MENU_GARAGE_FULLY_UPGRADED";

  Ref<ui::Text> levelText, partHeaderText, partDescriptionText, priceText, upgradeAmountText, unableToUpgradeText;
  Ref<Object> maxedText, upgradeArrow, highlightAnim, prizeLabel, upgradeAmountRoot;
  Ref<ui::Button> upgradeButton;
  Ref<LevelUpEffect> levelupAnimator;  // played on a bought level
  StatId upgradeType = StatId::Undefined;
  int32_t currentLevel = 0;

  void Initialize(const DataCarConfig& car, const PlayerIdentity* identity);
  void AssignData(const PlayerIdentity& identity);
  void SetContent();
  void ChangeTab(StatId stat, int32_t level);
  void Hide();

  int32_t CurrentPrice() const { return currentPrice; }
  bool CanUpgrade() const { return canUpgrade; }
  int32_t MaxCurrentRankLevel() const { return maxCurrentRankLevel; }
  int32_t MaxTotalLevel() const { return maxTotalLevel; }

  void OnDisable() override;

 private:
  DataCarConfig carData;
  Ref<RefreshHandler> refreshHandler;
  int32_t maxCurrentRankLevel = 0, maxTotalLevel = 0, currentPrice = 0;
  int64_t availableSoftCurrency = 0;
  bool canUpgrade = false;
};

// The rank-up button: hidden at the top rank and on a car not owned, dimmed when short of blueprints.
class CarRankUpgradeButton : public Component {
 public:
  Ref<CarStatsUpgradeView> upgradeView;
  Ref<ui::CanvasGroup> canvasGroup;
  Ref<LevelUpEffect> levelUpAnimator;

  void SetButtonState(bool isHidden, bool canUpgrade);
  void OnClick();
  bool Hidden() const { return hidden; }
  bool CanAfford() const { return canAffordUpgrade; }

 private:
  bool canAffordUpgrade = false;
  bool hidden = false;
};

// The rank stars, the blueprint progress toward the next rank and the rank-up button.
class RankUpgradePanel : public Component {
 public:
  Ref<Object> starContentPanel, levelUpArrow, highlightAnim;
  Ref<ui::Slider> tokenSlider;
  Ref<ui::Text> tokenSliderText, tokensMaxedText;
  Ref<CarRankUpgradeButton> upgradeButton;
  std::vector<Ref<RankUpgradePanelStar>> stars;

  void Initialize(const DataCarConfig& car, const PlayerIdentity* identity, float upgradeAnimationDelay);
  void UpdateView(const PlayerIdentity& identity, float upgradeAnimationDelay);
  void SetContent();
  void SkipDelay();

  int32_t Rank() const { return rank; }
  int32_t NextLevelBlueprintCount() const { return nextLevelBlueprintCount; }
  bool IsMaxed() const { return isMaxed; }
  bool IsPreview() const { return isPreview; }

  void OnDisable() override;

 private:
  void SetMaxStars();
  Task task_WaitAndSetContent(float delay);

  DataCarConfig carData;
  Ref<RefreshHandler> refreshHandler;
  TaskHandle delayedContentChangeTask;
  int32_t rank = 0, currentRankBlueprintCount = 0, nextLevelBlueprintCount = 0;
  bool isMaxed = false, isPreview = false;
};

class CarStatsUpgradeView : public Component, public ITabViewContext {
 public:
  static constexpr const char* TAB_TAG = "MENU_UPGRADE_POWER";

  Ref<PartUpgradePanel> upgradePanel;
  Ref<RankUpgradePanel> rankUpgradePanel;
  Ref<CarUpgradeTabsView> carUpgradeTabsView;
  Ref<Object> upgradeContainer;
  Ref<Animator> boxAnimator;  // the box the three pages share
  // The picture behind the chosen stat's panel, by stat.
  std::vector<BackgroundImageData> backgroundImageDatas;
  Ref<StreamedIcon> backgroundImage;

  // The page's look, into the shared panel box.
  static Ref<CarStatsUpgradeView> Create(ui::Node box);

  std::string TabTag() const override { return TAB_TAG; }
  void Open(const DataCarConfig& car, const PlayerIdentity& identity) override;
  void Close() override;
  void OnClick_UpgradeStat();
  void UpgradeRank();
  void OnTabChanged(StatId stat, int32_t level);

  const DataGarageState& PredictedGarageState() const { return garageState; }

 private:
  DataCarConfig carData;
  DataGarageState garageState;  // the page's own prediction, copied at opening
};

}  // namespace dravik
