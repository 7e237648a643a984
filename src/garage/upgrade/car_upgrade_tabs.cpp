/*
 * Fills a row of four stat tabs and paints each tab's level bar. CreateTabs makes the tabs,
 * InitializeTabsWithData then hands them the player's identity, and ActivateTab marks the open
 * one. On a refresh a tab works out its level and cap first and reapplies its highlight second,
 * since both steps write the same bar, arrow and gain text. A click runs from the tab to
 * ChangeTab, which moves the highlight and then passes the stat and level to the callback given to
 * CreateTabs.
 */
#include "garage/upgrade/car_upgrade_tabs.h"

#include <algorithm>

#include "data/enums/enum_text.h"
#include "engine/animation/animation_clip.h"
#include "frontend/buttons/ui_button_data.h"
#include "garage/upgrade/upgrade_data.h"
#include "online/refresh_handler.h"

namespace dravik {

void ShowBackground(const Ref<StreamedIcon>& image, const std::vector<BackgroundImageData>& datas, StatId stat) {
  if (!image) return;
  for (auto& data : datas)
    if (data.tab == stat) {
      image->InitializeAddressable(data.sprite);
      return;
    }
}

// --- The bar ---

void UpgradeBar::SetLevel(int32_t value) {
  currentLevel = value;
  // With a value of 3 and a rankMaxLevel of 5, elements 0 to 2 take upgradedColor, 3 and 4
  // baseColor and the rest disabledColor. Whole colours are written and every pulse is stopped, so
  // a highlighted bar needs SetHighlighted again afterwards.
  for (size_t i = 0; i < images.size(); ++i) {
    auto index = static_cast<int32_t>(i);
    Color c = index < value ? upgradedColor : index < rankMaxLevel ? baseColor : disabledColor;
    if (images[i]) images[i]->SetColor(c);
    SetPulse(i, false);
  }
}

// Replaces red, green and blue but keeps each element's alpha, which carries the level; SetLevel
// therefore has to run first.
void UpgradeBar::SetHighlighted(bool on) {
  highlighted = on;
  float channel = on ? 0.0f : 1.0f;
  for (auto& image : images)
    if (image) image->SetColor(Color(channel, channel, channel, image->GetColor().a));
  // A level of 14 or more has no element to show the next one on.
  if (currentLevel < 0 || currentLevel >= static_cast<int32_t>(images.size())) return;
  auto index = static_cast<size_t>(currentLevel);
  auto& next = images[index];
  // Past the last cap there is no level to point at: that element stays out of sight.
  if (!next || !next->Enabled()) return;
  // With a cap of 5, level 5 does not enter this branch, so element 5 can still pulse; from level
  // 6 on the next element stays at the disabled alpha.
  if (currentLevel > rankMaxLevel) {
    next->SetColor(next->GetColor().WithAlpha(disabledColor.a));
    SetPulse(index, false);
  } else if (on) {
    next->SetColor(highlightColor);
    SetPulse(index, true);
  } else {
    next->SetColor(next->GetColor().WithAlpha(baseColor.a));
    SetPulse(index, false);
  }
}

void UpgradeBar::SetPulse(size_t index, bool on) {
  if (index < glows.size() && glows[index]) glows[index]->SetActive(on);
  if (index >= animators.size() || !animators[index]) return;
  auto& animator = animators[index];
  // An animator already in the wanted state is left alone, so a running pulse is not thrown back
  // to its start.
  if (animator->Enabled() == on) return;
  animator->SetEnabled(on);
  if (on)
    animator->Play("Pulse", 0);
  else
    animator->Owner().SetLocalScale(Vec3(1));  // a stopped animator holds its last pose
}

std::shared_ptr<const AnimatorController> UpgradeBar::PulseController() {
  // Built on first use and shared by all bar elements. Both curves end on the value they start
  // from, so the loop has no jump, and "Glow" has to match the child's name given in
  // SetMaxBarElements.
  static const auto made = [] {
    auto pulse = std::make_shared<AnimationClip>("Pulse", 0.9f);
    pulse->Track("", Channel::ScaleY, Curve({{0, 1}, {0.45f, 1.3f}, {0.9f, 1}}));
    pulse->Property("Glow", "Graphic", "color.a", Curve({{0, 0.25f}, {0.45f, 0.8f}, {0.9f, 0.25f}}));
    auto c = std::make_shared<AnimatorController>();
    c->State("Pulse", pulse).Loop();
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return made;
}

// --- One tab ---

void CarUpgradeTab::SetTabType(StatId stat, const DataCarConfig& car, OnClick onClick, UpgradeViewTab view) {
  onClickCallback = std::move(onClick);
  tabType = stat;
  carData = car;
  upgradeViewTabType = view;
  // Reads the caps from carData, so it must come after the car is stored above.
  SetMaxBarElements();
  if (buttonData) buttonData->Initialize(std::string(json::EnumToString(stat)));
  if (nameText) nameText->SetKey(carData.stats.GetCarStat(stat).localizationTag);
}

void CarUpgradeTab::Initialize(const PlayerIdentity* identity) {
  // The old handler goes first, so initializing a tab again does not leave two handlers refreshing
  // it.
  if (refreshHandler) Object::Destroy(Ref<Component>(refreshHandler));
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(
      OwnerRef(), Bind([this](const PlayerIdentity* id) { OnPlayerIdentityRefreshed(id); }));
  // The identity passed in is used only when no handler could be made.
  if (!refreshHandler) OnPlayerIdentityRefreshed(identity);
}

void CarUpgradeTab::OnPlayerIdentityRefreshed(const PlayerIdentity* identity) {
  if (!identity) return;
  // SetLevel shows the arrow and gain on any tab that is not maxed; Highlight then limits them to
  // the chosen tab, so the order matters.
  SetLevel(*identity);
  Highlight(isHighlighted);
}

void CarUpgradeTab::SetLevel(const PlayerIdentity& identity) {
  DataCarState state = identity.GetCarStateOrDummy(carData);
  level = state.GetStatLevel(tabType);
  auto& caps = carData.stats.statUpgradeStepsAtRank;
  // A negative rank is raised to 0 before the cast, which would otherwise turn it into a huge
  // index. With caps 5, 8 and 11, rank 1 gives 8 and rank 7 gives the last, 11.
  int32_t cap = caps.empty() ? 0 : caps[std::clamp<size_t>(static_cast<size_t>(std::max(state.rank, 0)), 0, caps.size() - 1)];
  // At or above the cap: a stored level past a cap the data has since lowered is not for sale either.
  const auto& steps = carData.stats.GetCarStat(tabType).steps;
  // The steps include level 0, so five steps end at level 4: there 4 + 1 >= 5 marks the stat maxed
  // even if the rank's cap is higher.
  isMaxed = level >= cap || level + 1 >= static_cast<int32_t>(steps.size());
  if (statValueText)
    statValueText->SetText(std::to_string(carData.stats.GetStatFullDisplayValue(
        tabType, state, &identity.mentorStates, upgrade::Mentors())));
  if (upgradeViewTabType == UpgradeViewTab::Tuning) {
    if (animator) animator->SetTrigger("Shrink");
    if (upgradeArrow) upgradeArrow->SetActive(false);
    if (upgradeAmountText) upgradeAmountText->Owner().SetActive(false);
    if (upgradeBarObject) upgradeBarObject->SetActive(false);
    return;
  }
  if (animator) animator->SetTrigger("Expand");
  if (upgradeBarObject) upgradeBarObject->SetActive(true);
  upgradeBar.rankMaxLevel = cap;
  upgradeBar.SetLevel(level);
  if (!isMaxed && upgradeAmountText) {
    // isMaxed is false here, so level + 1 is a valid step. The difference is taken on raw values
    // and scaled for display afterwards.
    int32_t gain = carData.stats.GetStatValue(tabType, level + 1) - carData.stats.GetStatValue(tabType, level);
    upgradeAmountText->SetText("+" + std::to_string(DataCarStats::MultiplyByDisplayValue(gain)));
  }
  if (upgradeAmountText) upgradeAmountText->Owner().SetActive(!isMaxed);
  if (upgradeArrow) upgradeArrow->SetActive(!isMaxed);
}

void CarUpgradeTab::Highlight(bool on) {
  isHighlighted = on;
  if (backgroundDefault) backgroundDefault->SetActive(!on);
  if (backgroundHighlighted) backgroundHighlighted->SetActive(on);
  if (button) button->SetInteractable(!on);  // the open tab cannot be chosen again
  if (statValueText) statValueText->SetColor(on ? contentHighlightColor : contentDisabledColor);
  if (iconText) iconText->SetColor(on ? contentHighlightColor : contentDisabledColor);
  if (nameText) nameText->SetColor(on ? contentHighlightColor : contentDisabledColor);
  if (upgradeViewTabType != UpgradeViewTab::Stats) return;
  // Repaints from the stored level, because the last highlight may have replaced the next
  // element's alpha and left it pulsing.
  upgradeBar.SetLevel(upgradeBar.currentLevel);
  upgradeBar.SetHighlighted(on);
  if (upgradeArrow) upgradeArrow->SetActive(on && !isMaxed);
  if (upgradeAmountText) upgradeAmountText->Owner().SetActive(on && !isMaxed);
}

void CarUpgradeTab::OnClick_Select() {
  if (onClickCallback) onClickCallback(tabType, level);
}

// --- The row ---

void CarUpgradeTabsView::CreateTabs(OnTabChanged callback, const DataCarConfig& car, UpgradeViewTab view) {
  // References to the old tabs are dropped before their objects are destroyed. The new tabs have
  // no level and no highlight until InitializeTabsWithData and ActivateTab run.
  tabs.clear();
  currentTab = {};
  if (upgradeTabButtonsContainer)
    for (auto& child : upgradeTabButtonsContainer->Children()) Object::Destroy(child);
  onTabChanged = std::move(callback);
  carData = car;
  upgradeViewTabType = view;
  for (StatId stat : {StatId::Engine, StatId::Traction, StatId::Handling, StatId::Nitro}) {
    auto tab = CarUpgradeTab::Create(ui::Node(upgradeTabButtonsContainer), stat);
    tab->SetTabType(stat, carData, [this](StatId s, int32_t level) { ChangeTab(s, level); }, view);
    tabs.push_back(tab);
  }
}

StatId CarUpgradeTabsView::GetFirstTabType() const { return tabs.empty() ? StatId::Undefined : tabs.front()->TabType(); }

// Moves the highlight without calling onTabChanged; ChangeTab is the way that also notifies.
void CarUpgradeTabsView::ActivateTab(StatId stat) {
  for (auto& tab : tabs) {
    if (!tab) continue;
    bool on = tab->TabType() == stat;
    if (on) currentTab = tab;
    tab->Highlight(on);
  }
}

void CarUpgradeTabsView::ChangeTab(StatId stat, int32_t level) {
  // The highlight moves first, so a callback that asks for CurrentTabType already gets the new
  // stat.
  ActivateTab(stat);
  if (onTabChanged) onTabChanged(stat, level);
}

void CarUpgradeTabsView::InitializeTabsWithData(const PlayerIdentity* identity) {
  for (auto& tab : tabs)
    if (tab) tab->Initialize(identity);
}

}  // namespace dravik
