/*
 * Shows the selected car on the main page: name, rarity, tier, power, rank and fuel. While
 * enabled, a refresh handler delivers the player, and each delivery restarts a task that waits for
 * static data and server time before it fills the texts. That task also starts a recurring action
 * that redraws the fuel from the cached player. The `hasCar` flag ties these together: until a
 * car's config has been found, fuel updates and clicks do nothing.
 */
#include "garage/garage/main_page_car_widget.h"

#include "frontend/buttons/ui_bank.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "garage/garage/garage_support.h"
#include "online/connection_manager.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {

void UIMainPageCarWidget::OnEnable() {
  // Placeholders replace whatever an earlier showing left, until the next delivery fills the
  // widget again.
  Clear();
  if (refreshHandler) return;
  auto holder = Object::Create("IdentityHandler", OwnerRef());
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(holder, Bind(&UIMainPageCarWidget::OnIdentityRefreshed), {},
                                                          Priority::Minor);
}

void UIMainPageCarWidget::OnDisable() {
  // The handler sits on a holder object made just for it, so the whole holder goes. Resetting the
  // reference lets the next OnEnable create a new one.
  if (refreshHandler) Object::Destroy(refreshHandler->OwnerRef());
  refreshHandler = {};
}

void UIMainPageCarWidget::Clear() {
  for (auto& text : {textCarName, textManufacturerName, textRarity})
    if (text) text->SetTag({});
  if (textFuelAmount) textFuelAmount->SetText("?");
  if (textFuelMax) textFuelMax->SetText("/?");
  if (textPower) textPower->SetText("???");
  if (textTier) textTier->SetText("?");
  for (auto& root : {noFuelRequiredRoot, trophyRoot})
    if (root) root->SetActive(false);
  if (uiVictoryPointInfo) uiVictoryPointInfo->Owner().SetActive(false);
  hasCar = false;
}

void UIMainPageCarWidget::OnIdentityRefreshed(const PlayerIdentity* identity) {
  if (!identity) return;
  // Stops a fill still waiting for data, so an older player can't be written over the newer one.
  routine.Stop();
  ftuePvp = identity->HasFlag(FeatureFlag::FtuePvp);
  if (noFuelRequiredRoot) noFuelRequiredRoot->SetActive(ftuePvp);
  if (uiVictoryPointInfo) {
    bool league = identity->HasFlag(FeatureFlag::PvpLeague);
    uiVictoryPointInfo->Owner().SetActive(league);
    if (league) uiVictoryPointInfo->Initialize(identity->selectedCarID);
  }
  // Tasks are started only while the object is active in the hierarchy; the flags and roots above
  // are updated either way.
  if (Owner().ActiveInHierarchy()) routine = StartTask(task_RefreshData(*identity));
}

Task UIMainPageCarWidget::task_RefreshData(PlayerIdentity identity) {
  while (!garage::StaticBlob()) co_await NextFrame{};
  while (!ConnectionManager::TimeReady()) co_await NextFrame{};
  if (identity.selectedCarID.empty()) co_return;
  auto* config = garage::StaticBlob()->GetDataWithID<DataCarConfig>(identity.selectedCarID);
  // An id the static data doesn't know brings back the placeholders and clears `hasCar`, so a
  // click can't open a page for the previous car.
  if (!config) {
    Clear();
    co_return;
  }
  // Kept as a copy, so the clicks and the fuel updates can use it after this task has ended.
  currentCar = *config;
  hasCar = true;
  DataCarState car = identity.GetActiveCarState();
  Color rarity = garage::RarityColor(currentCar.GetRarity());
  if (textCarName) {
    textCarName->SetTag(currentCar.LocalizationTag());
    textCarName->TextComponent()->SetColor(rarity);
  }
  if (textManufacturerName) textManufacturerName->SetTag(currentCar.manufacturerTag);

  // Every delivery comes through here, so the previous action has to go first or they would pile
  // up, each redrawing the same fuel.
  if (fuelTimerRefresh) Object::Destroy(Ref<Component>(fuelTimerRefresh));
  // Holds a reference that is tested on each run rather than a bare `this`, so a run after the
  // widget is gone does nothing.
  fuelTimerRefresh = RecurringAction::Create(Ref<Component>(this), 1, [self = Ref<UIMainPageCarWidget>(this)] {
    if (self) self->UpdateFuel();
  });

  auto* mentors = garage::Mentors();
  // Mentor states are passed only along with the mentor list; before that list is available the
  // power is worked out without mentors.
  if (textPower)
    textPower->SetText(std::to_string(
        currentCar.stats.GetStatsCombinedFullDisplayValue(car, mentors ? &identity.mentorStates : nullptr, mentors)));
  if (textMaxPower) textMaxPower->SetText("/" + std::to_string(currentCar.GetStatsCombinedMaxDisplayValue(mentors)));
  if (textTier) textTier->SetText(garage::TierLetter(currentCar.GetTier()));
  if (tierBadge) tierBadge->SetColor(rarity);
  if (textRarity) {
    textRarity->SetTag(LocalizationHelper::FindRarityTag(RarityName(currentCar.GetRarity())));
    textRarity->TextComponent()->SetColor(rarity);
  }
  bool ranked = car.matchmakingRank.has_value();
  if (trophyRoot) trophyRoot->SetActive(ranked);
  // A car without a rank shows "-" and hides the trophy root, while the icon lookup falls back to
  // rank 0.
  if (textTrophies) textTrophies->SetText(ranked ? std::to_string(*car.matchmakingRank) : "-");
  if (trophyIcon && UIBank::HasInstance())
    if (auto id = currentCar.GetRankingSprite(car.matchmakingRank.value_or(0)))
      if (auto sprite = UIBank::Instance()->FindSprite(*id)) trophyIcon->SetSprite(*sprite);
}

void UIMainPageCarWidget::UpdateFuel() {
  // Reads the cache anew each time, so a change in the car's fuel shows without waiting for the
  // next delivery.
  auto* identity = TryGetCache<PlayerIdentity>();
  if (!identity || !hasCar) return;
  const DataCarState* car = identity->FindCarState(currentCar.id);
  if (!car) return;
  auto now = garage::ServerNow();
  int32_t value = car->fuel.GetCurrentValue(now);
  // Red from the last unit on, not only when empty.
  Color color = value > 1 ? Color::White() : Color(1, 0, 0, 1);
  if (textFuelAmount) {
    textFuelAmount->SetText(std::to_string(value));
    textFuelAmount->SetColor(color);
  }
  if (textFuelMax) {
    textFuelMax->SetText("/" + std::to_string(car->fuel.generatedMax));
    textFuelMax->SetColor(color);
  }
  if (textFuelTimer) {
    textFuelTimer->SetText(car->fuel.GetProgressTimer(now).value_or(std::string()));
    // Hidden by alpha when there is nothing to wait for. With a maximum of 5, a value of 4 shows
    // the timer and 5 hides it; the `ftuePvp` flag hides it at any value.
    textFuelTimer->SetAlpha(value < car->fuel.generatedMax && !ftuePvp ? 1.0f : 0.0f);
  }
}

void UIMainPageCarWidget::OnClick_ShowUpgradeCar() {
  if (hasCar) garage::OpenCarUpgrade(currentCar.id);
}

void UIMainPageCarWidget::OnClick_ShowRanking() {
  if (hasCar && PageManager::HasInstance()) PageManager::Require().Push(PageIds::Overlay::RANKING_INFO, currentCar.id);
}

}  // namespace dravik
