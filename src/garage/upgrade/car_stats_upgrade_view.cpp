/*
 * Drives the page where a car's stat levels and rank are raised. Opening it builds the stat tabs,
 * then fills a stat panel and a rank panel, which each keep a copy of the car and re-read the
 * player identity through a refresh handler until they are disabled. A tab change swaps only the
 * stat shown. A purchase relies on the level, rank and price the panels and tabs last worked out,
 * updates the page's own garage state with the points gained and passes that state to a deferred
 * request, so the panels must be filled before a purchase handler runs.
 */
#include "garage/upgrade/car_stats_upgrade_view.h"

#include <algorithm>

#include "analytics/catalogue/analytics_hit.h"
#include "data/api/requests/car.h"
#include "data/enums/enum_text.h"
#include "frontend/widgets/tooltip/tooltip_manager.h"
#include "garage/upgrade/upgrade_box.h"
#include "garage/upgrade/upgrade_data.h"
#include "online/connection_manager.h"
#include "online/refresh_handler.h"

namespace dravik {
namespace {

// The cap of a rank; ranks outside the list read its nearest end.
int32_t CapAtRank(const DataCarConfig& car, int32_t rank) {
  auto& caps = car.stats.statUpgradeStepsAtRank;
  // An empty list has to leave first, because caps.size() - 1 would wrap around to the largest
  // size_t.
  if (caps.empty()) return 0;
  // Negative ranks are raised to 0 before the cast, since as size_t they would become huge and
  // read the last cap instead of the first. With caps {3, 6, 10}, rank -1 gives 3, rank 1 gives 6
  // and rank 7 gives 10.
  return caps[std::clamp<size_t>(static_cast<size_t>(std::max(rank, 0)), 0, caps.size() - 1)];
}

// These names go into the analytics hit of a stat purchase; the panel's header uses the stat's
// localization tag instead.
std::string StatName(StatId stat) {
  switch (stat) {
    case StatId::Engine: return "Engine";
    case StatId::Nitro: return "Nitro";
    case StatId::Handling: return "Handling";
    case StatId::Traction: return "Traction";
    default: return "Undefined";
  }
}

void Show(const Ref<Object>& object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace

// --- The stat panel ---

void PartUpgradePanel::Initialize(const DataCarConfig& car, const PlayerIdentity* identity) {
  // The car is stored first because AssignData reads its caps and SetContent its prices and stat
  // values.
  carData = car;
  if (identity) {
    AssignData(*identity);
    SetContent();
  }
  // The previous handler is destroyed before a new one is made, so a panel opened again without
  // being disabled in between is not refreshed by both.
  if (refreshHandler) Object::Destroy(Ref<Component>(refreshHandler));
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind([this](const PlayerIdentity* id) {
                                                            if (!id) return;
                                                            AssignData(*id);
                                                            SetContent();
                                                          }));
}

void PartUpgradePanel::AssignData(const PlayerIdentity& identity) {
  DataCarState state = identity.GetCarStateOrDummy(carData);
  currentLevel = state.GetStatLevel(upgradeType);
  availableSoftCurrency = identity.GetResourceCount(ResourceType::SoftCurrency);
  // One list gives two limits: the entry for the car's rank caps what can be bought now, and the
  // last entry is the final level. With caps {3, 6, 10} at rank 1, level 6 waits for a rank-up
  // while 10 stays the total.
  maxCurrentRankLevel = CapAtRank(carData, state.rank);
  auto& caps = carData.stats.statUpgradeStepsAtRank;
  maxTotalLevel = caps.empty() ? 0 : caps.back();
}

// Besides redrawing, this decides canUpgrade and currentPrice, which the page reads back on a
// click. A change to upgradeType or currentLevel therefore needs this call before the next
// purchase.
void PartUpgradePanel::SetContent() {
  int32_t level = currentLevel, cap = maxCurrentRankLevel, total = maxTotalLevel;
  Owner().SetActive(true);
  if (upgradeButton) upgradeButton->SetEnabled(true);
  const DataCarStat& stat = carData.stats.GetCarStat(upgradeType);
  if (partHeaderText) partHeaderText->SetKey(stat.localizationTag);
  if (partDescriptionText) partDescriptionText->SetKey(stat.DescriptionTag());
  if (levelText) levelText->SetText(fmt::format("{}/{}", level, total));
  // At or above a cap: a level stored past a cap that the data has since lowered buys nothing and
  // reads no step beyond the list.
  bool fullyUpgraded = level >= total || level + 1 >= static_cast<int32_t>(stat.steps.size());
  // The rank cap is kept apart from the final level. With a cap of 6, a total of 10 and 11 steps,
  // level 6 swaps the price for the star-up prompt, while level 10 shows the fully upgraded text.
  bool atRankCap = level >= cap;
  bool affordable = false;
  if (fullyUpgraded) {
    Show(prizeLabel, false);
    if (unableToUpgradeText) {
      unableToUpgradeText->Owner().SetActive(true);
      unableToUpgradeText->SetKey(FULLY_UPGRADED_TAG);
    }
  } else {
    // The price is renewed only in this branch. At the final level currentPrice keeps its older
    // value, and canUpgrade being false keeps a click from using it.
    currentPrice = carData.GetStatUpgradePrice(upgradeType, level);
    Show(prizeLabel, !atRankCap);
    if (unableToUpgradeText) {
      unableToUpgradeText->Owner().SetActive(atRankCap);
      if (atRankCap) unableToUpgradeText->SetKey(STAR_UP_PROMPT_TAG);
    }
    if (priceText) priceText->SetText(std::to_string(currentPrice));
    // Reading level + 1 is within the steps here, because the last step already counts as fully
    // upgraded. The difference is taken on the raw values and scaled for display afterwards.
    int32_t gain = carData.stats.GetStatValue(upgradeType, level + 1) - carData.stats.GetStatValue(upgradeType, level);
    if (upgradeAmountText) upgradeAmountText->SetText("+" + std::to_string(DataCarStats::MultiplyByDisplayValue(gain)));
    affordable = availableSoftCurrency >= currentPrice;
  }
  Show(maxedText, fullyUpgraded);
  Show(upgradeAmountRoot, !fullyUpgraded);
  // The rank cap, the final level and the balance each block the purchase on their own; a balance
  // equal to the price is enough.
  canUpgrade = !atRankCap && !fullyUpgraded && affordable;
  Show(upgradeArrow, canUpgrade);
  Show(highlightAnim, canUpgrade);
  if (upgradeButton) upgradeButton->SetInteractable(canUpgrade);
}

void PartUpgradePanel::ChangeTab(StatId stat, int32_t level) {
  upgradeType = stat;
  // Undefined is stored but leaves the last stat's content on screen.
  if (stat == StatId::Undefined) return;
  currentLevel = level;
  SetContent();
}

void PartUpgradePanel::Hide() { Owner().SetActive(false); }

void PartUpgradePanel::OnDisable() {
  // The refresh callback captures a raw this, so the handler goes when the panel is disabled, and
  // Initialize makes another at the next opening.
  if (refreshHandler) Object::Destroy(Ref<Component>(refreshHandler));
  refreshHandler = {};
  if (levelupAnimator) levelupAnimator->Stop();
}

// --- The rank-up button ---

void CarRankUpgradeButton::SetButtonState(bool isHidden, bool canUpgrade) {
  // Both flags are stored before the canvas check, because OnClick works by them even without a
  // canvas group. A button short of blueprints stays interactable at a quarter opacity, so that a
  // click can still bring up the hint.
  hidden = isHidden;
  canAffordUpgrade = canUpgrade;
  if (!canvasGroup) return;
  canvasGroup->interactable = !isHidden;
  canvasGroup->blocksRaycasts = !isHidden;
  canvasGroup->alpha = isHidden ? 0 : canUpgrade ? 1 : 0.25f;
}

void CarRankUpgradeButton::OnClick() {
  if (hidden) return;
  if (!canAffordUpgrade) {
    TooltipManager::Show(std::nullopt, "MENU_UPGRADE_RANK_UP_HINT", {});
    return;
  }
  if (upgradeView) upgradeView->UpgradeRank();
  if (levelUpAnimator) levelUpAnimator->Play();
}

// --- The rank panel ---

void RankUpgradePanel::Initialize(const DataCarConfig& car, const PlayerIdentity* identity, float delay) {
  carData = car;
  // The stars must exist before UpdateView, whose redraw sets the rarity and type of the ones in
  // the list.
  SetMaxStars();
  if (identity) UpdateView(*identity, delay);
  if (refreshHandler) Object::Destroy(Ref<Component>(refreshHandler));
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(OwnerRef(), Bind([this](const PlayerIdentity* id) {
                                                            if (id) UpdateView(*id, 0);
                                                          }));
}

void RankUpgradePanel::SetMaxStars() {
  if (!starContentPanel) return;
  starContentPanel->DestroyChildren();
  stars.clear();
  auto n = static_cast<int>(carData.stats.statUpgradeStepsAtRank.size());
  // There is one star for each rank-up, one fewer than the caps, because the first cap belongs to
  // rank 0: four caps give three stars. An empty list gives none.
  for (int i = 0; i + 1 < n; ++i)
    stars.push_back(RankUpgradePanelStar::Create(ui::Node(starContentPanel), fmt::format("Star{}", i), 64));
}

void RankUpgradePanel::UpdateView(const PlayerIdentity& identity, float delay) {
  DataCarState state = identity.GetCarStateOrDummy(carData);
  rank = state.rank;
  currentRankBlueprintCount = identity.GetCarBlueprints(carData.id);
  auto n = static_cast<int32_t>(carData.stats.statUpgradeStepsAtRank.size());
  // Ranks count from 0, so with four caps rank 3 is the top. An empty list makes n - 1 equal to
  // -1, and rank 0 then counts as maxed.
  isMaxed = rank >= n - 1;
  isPreview = !identity.IsCarUnlocked(carData.id);
  auto& blueprints = carData.blueprintTokensAtRank;
  if (blueprints.empty()) return;
  if (!isMaxed && rank >= 0 && rank < static_cast<int32_t>(blueprints.size()))
    nextLevelBlueprintCount = blueprints[static_cast<size_t>(rank)];
  // A newer update replaces the waiting redraw, so a refresh with no delay does not have to sit
  // out an earlier one.
  delayedContentChangeTask.Stop();
  delayedContentChangeTask = StartTask(task_WaitAndSetContent(delay));
}

Task RankUpgradePanel::task_WaitAndSetContent(float delay) {
  if (delay > 0) co_await Seconds(delay);
  SetContent();
  delayedContentChangeTask = {};
}

void RankUpgradePanel::SkipDelay() {
  // This acts only while a delayed redraw is pending, and stops it first so that the content is
  // not set again when the delay ends.
  if (!delayedContentChangeTask.IsRunning()) return;
  delayedContentChangeTask.Stop();
  delayedContentChangeTask = {};
  SetContent();
}

// Draws the fields left by UpdateView, possibly some time after they were set. At the top rank it
// returns before the progress part, as there is no next requirement to measure against.
void RankUpgradePanel::SetContent() {
  int32_t held = currentRankBlueprintCount, needed = nextLevelBlueprintCount;
  bool enough = held >= needed;
  if (upgradeButton) upgradeButton->SetButtonState(isMaxed || isPreview, enough);
  Rarity rarity = carData.GetRarity();
  for (size_t i = 0; i < stars.size(); ++i) {
    if (!stars[i]) continue;
    stars[i]->SetRarity(rarity);
    // At rank 2 with four stars, indices 0 and 1 are Active, 2 is Current and 3 is Inactive.
    auto index = static_cast<int32_t>(i);
    stars[i]->SetType(index < rank    ? RankUpgradePanelStar::Type::Active
                      : index == rank ? RankUpgradePanelStar::Type::Current
                                      : RankUpgradePanelStar::Type::Inactive);
  }
  if (isMaxed) {
    if (tokenSlider) tokenSlider->SetValueWithoutNotify(1);
    if (tokensMaxedText) tokensMaxedText->Owner().SetActive(true);
    if (tokenSliderText) tokenSliderText->Owner().SetActive(false);
    Show(levelUpArrow, false);
    Show(highlightAnim, false);
    return;
  }
  // A requirement of 0 is met: the slider is full, not 0/0.
  float fill = needed <= 0 ? 1.0f : std::min(1.0f, static_cast<float>(held) / static_cast<float>(needed));
  // Surplus blueprints fill the slider only to its end: 30 of 20 gives 1, and 5 of 20 gives 0.25.
  // The text keeps the real counts, such as 30/20.
  if (tokenSlider) tokenSlider->SetValueWithoutNotify(fill);
  if (tokenSliderText) {
    tokenSliderText->SetText(fmt::format("{}/{}", held, needed));
    tokenSliderText->Owner().SetActive(true);
  }
  if (tokensMaxedText) tokensMaxedText->Owner().SetActive(false);
  Show(levelUpArrow, enough);
  Show(highlightAnim, enough);
}

void RankUpgradePanel::OnDisable() {
  if (refreshHandler) Object::Destroy(Ref<Component>(refreshHandler));
  refreshHandler = {};
  if (upgradeButton && upgradeButton->levelUpAnimator) upgradeButton->levelUpAnimator->Stop();
}

// --- The page ---

void CarStatsUpgradeView::Open(const DataCarConfig& car, const PlayerIdentity& identity) {
  Show(upgradeContainer, true);
  Owner().SetActive(true);
  if (upgradePanel) upgradePanel->Owner().SetActive(true);
  if (rankUpgradePanel) rankUpgradePanel->Owner().SetActive(true);
  if (backgroundImage) backgroundImage->Owner().SetActive(true);
  carData = car;
  garageState = identity.garageState;
  carUpgradeTabsView->CreateTabs([this](StatId s, int32_t level) { OnTabChanged(s, level); }, car,
                                 UpgradeViewTab::Stats);
  StatId first = carUpgradeTabsView->GetFirstTabType();
  // The stat must be set before Initialize, because AssignData looks the level up by it and
  // SetContent the texts and price.
  upgradePanel->upgradeType = first;
  carUpgradeTabsView->ActivateTab(first);
  ShowBackground(backgroundImage, backgroundImageDatas, first);
  carUpgradeTabsView->InitializeTabsWithData(&identity);
  upgradePanel->Initialize(car, &identity);
  rankUpgradePanel->Initialize(car, &identity, 0);
  upgrade::FireBox(boxAnimator, "Shrink");
}

void CarStatsUpgradeView::Close() {
  if (upgradePanel) upgradePanel->Hide();
  if (rankUpgradePanel) rankUpgradePanel->Owner().SetActive(false);
  if (backgroundImage) backgroundImage->Owner().SetActive(false);
  Owner().SetActive(false);
}

void CarStatsUpgradeView::OnTabChanged(StatId stat, int32_t level) {
  // The level comes from the tab, so the panel can show the new stat without another look at the
  // identity. Undefined skips that redraw but still reaches the background.
  upgradePanel->upgradeType = stat;
  if (stat != StatId::Undefined) {
    upgradePanel->currentLevel = level;
    upgradePanel->SetContent();
  }
  ShowBackground(backgroundImage, backgroundImageDatas, stat);
}

void CarStatsUpgradeView::OnClick_UpgradeStat() {
  // Only an owned car is upgraded: a car being looked at takes no money and sends nothing.
  if (!upgrade::Owns(carData.id) || !upgradePanel->CanUpgrade()) return;
  auto tab = carUpgradeTabsView->CurrentTab();
  if (!tab) return;
  // A tab at level 4 asks for level 5, and the gain shown is the value at 5 minus the value at 4.
  int32_t target = tab->Level() + 1;
  auto* points = upgrade::GaragePoints(carData.id);
  if (!points) return;
  // The state is updated before the request is built, since Upgrade receives it as an argument.
  garageState.UpdateState(upgrade::Blob()->garage, points->GetPointsGainAtLevel(target));
  auto manager = ConnectionManager::Instance();
  if (!manager) return;
  int32_t gain = carData.stats.GetStatValue(tab->TabType(), target) - carData.stats.GetStatValue(tab->TabType(), target - 1);
  manager->DeferWebRequest(
      request::CarModifications::Upgrade({.carId = carData.id, .stat = tab->TabType(), .toLevel = target},
                                         ResourceType::SoftCurrency, upgradePanel->CurrentPrice(), garageState),
      ItemSource::StatUpgrade);
  AnalyticsHit::CarUpgrade(carData.id, StatName(tab->TabType()), target);
  if (upgradePanel->levelupAnimator)
    upgradePanel->levelupAnimator->Play("+" + std::to_string(DataCarStats::MultiplyByDisplayValue(gain)));
}

void CarStatsUpgradeView::UpgradeRank() {
  // Callers check the blueprint count first, as CarRankUpgradeButton::OnClick does; the tests here
  // cover ownership and the top rank.
  if (!upgrade::Owns(carData.id) || rankUpgradePanel->IsMaxed()) return;
  // From rank 2 the target is 3, and the blueprints sent with the request are entry 2 of the car's
  // list, which UpdateView picked by the current rank.
  int32_t target = rankUpgradePanel->Rank() + 1;
  auto* points = upgrade::GaragePoints(carData.id);
  if (!points) return;
  garageState.UpdateState(upgrade::Blob()->garage, points->GetPointsGainAtRank(target));
  AnalyticsHit::CarUpgrade(carData.id, "RANK", target);
  auto manager = ConnectionManager::Instance();
  if (!manager) return;
  manager->DeferWebRequest(request::CarModifications::StarUp({.carId = carData.id, .toLevel = target},
                                                             rankUpgradePanel->NextLevelBlueprintCount(), garageState),
                           ItemSource::StarUp);
}

}  // namespace dravik
