// The row of four stat tabs that the Power and Tuning pages of the car upgrade page share: Engine,
// Traction, Handling and Nitro, each with its icon and current value; on the Power page each also
// shows a 14-element bar of the stat's level against the rank's cap and the gain of the next level.
// Choosing a tab tells the page which stat its panels act on.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/enums/car_enums.h"
#include "data/player/player_identity.h"
#include "data/static/car_config.h"
#include "engine/animation/animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "frontend/widgets/streamed_icon.h"

namespace dravik {

class RefreshHandler;
class UIButtonData;

// A picture the Power and Tuning pages show for one stat.
struct BackgroundImageData {
  StatId tab = StatId::Undefined;
  std::string sprite;  // its address
};
// Shows the picture of the first entry for the stat; without one the image keeps what it shows.
void ShowBackground(const Ref<StreamedIcon>& image, const std::vector<BackgroundImageData>& datas, StatId stat);

// Which page the stat tabs serve.
enum class UpgradeViewTab { Stats = 0, Tuning = 1, Customize = 2 };

// A stat's level against the rank's cap: levels reached, levels open at this rank, levels beyond it,
// told apart by their colours' alpha. The bar is black on the chosen tab and white on the others; the
// next level pulses on the chosen tab, and at the rank's cap so does the first level the next rank opens.
struct UpgradeBar {
  static constexpr int ELEMENTS = 14;

  Color baseColor, upgradedColor, highlightColor, disabledColor;
  std::vector<Ref<ui::Image>> images;
  std::vector<Ref<Animator>> animators;  // each element's pulse
  std::vector<Ref<Object>> glows;
  bool highlighted = false;
  int32_t currentLevel = 0;
  int32_t rankMaxLevel = 0;
  int32_t absoluteMaxLevel = 0;

  void SetLevel(int32_t value);
  void SetHighlighted(bool on);
  // The pulse of one element's animation and glow.
  static std::shared_ptr<const AnimatorController> PulseController();

 private:
  void SetPulse(size_t index, bool on);
};

class CarUpgradeTab : public Component {
 public:
  using OnClick = std::function<void(StatId, int32_t level)>;

  // Parts, set by the layout.
  Ref<Object> backgroundDefault, backgroundHighlighted, upgradeArrow, upgradeBarObject;
  Ref<ui::Text> iconText, nameText, statValueText, upgradeAmountText;
  Ref<ui::Button> button;
  Ref<UIButtonData> buttonData;
  Color contentHighlightColor, contentDisabledColor;
  UpgradeBar upgradeBar;
  Ref<Animator> animator;  // "Expand" shows the bar and the gain (Power), "Shrink" folds them (Tuning)

  // A tab in its row; the bar's elements are made by SetTabType.
  static Ref<CarUpgradeTab> Create(ui::Node row, StatId stat);

  void SetTabType(StatId stat, const DataCarConfig& car, OnClick onClick, UpgradeViewTab view);
  // Makes exactly 14 bar elements; those past the last cap have their image off.
  void SetMaxBarElements();
  void Initialize(const PlayerIdentity* identity);
  void SetLevel(const PlayerIdentity& identity);
  void Highlight(bool on);
  void OnClick_Select();

  StatId TabType() const { return tabType; }
  int32_t Level() const { return level; }
  bool IsMaxed() const { return isMaxed; }
  bool IsHighlighted() const { return isHighlighted; }

 private:
  void OnPlayerIdentityRefreshed(const PlayerIdentity* identity);

  OnClick onClickCallback;
  DataCarConfig carData;
  Ref<RefreshHandler> refreshHandler;
  int32_t level = 0;
  bool isMaxed = false;
  StatId tabType = StatId::Undefined;
  bool isHighlighted = false;
  UpgradeViewTab upgradeViewTabType = UpgradeViewTab::Stats;
};

class CarUpgradeTabsView : public Component {
 public:
  using OnTabChanged = std::function<void(StatId, int32_t level)>;

  Ref<Object> upgradeTabButtonsContainer;

  // The tabs in their fixed order, whatever the car's stat list says.
  void CreateTabs(OnTabChanged onTabChanged, const DataCarConfig& car, UpgradeViewTab view);
  StatId GetFirstTabType() const;
  void ActivateTab(StatId stat);
  void ChangeTab(StatId stat, int32_t level);
  void InitializeTabsWithData(const PlayerIdentity* identity);

  Ref<CarUpgradeTab> CurrentTab() const { return currentTab; }
  StatId CurrentTabType() const { return currentTab ? currentTab->TabType() : StatId::Undefined; }
  const std::vector<Ref<CarUpgradeTab>>& Tabs() const { return tabs; }

 private:
  Ref<CarUpgradeTab> currentTab;
  std::vector<Ref<CarUpgradeTab>> tabs;
  DataCarConfig carData;
  OnTabChanged onTabChanged;
  UpgradeViewTab upgradeViewTabType = UpgradeViewTab::Stats;
};

}  // namespace dravik
