/*
 * Runs the Garage tab from showing to hiding. Showing it starts a refresh handler that delivers
 * the player; a delivery fills the level widget and the car grid and then reveals them, while a
 * null player brings up the error view. Level checks started after a fill or on regained focus
 * compare the shown level with the last one recorded and announce a rise. Hiding ends the refresh
 * and flushes the identity update.
 */
#include "garage/garage/garage_page.h"

#include "analytics/catalogue/analytics_hit.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/widgets/hoover/resource_hoover.h"
#include "garage/garage/garage_support.h"
#include "online/connection_manager.h"
#include "online/server_api.h"

namespace dravik {

void GaragePage::SetMenuState(GarageMenuState state) {
  menuState = state;
  // The roots stay active and are hidden by alpha alone, so a hidden one must also stop taking
  // input or it would block the view that is showing.
  auto show = [](const Ref<Object>& root, bool on) {
    if (!root) return;
    auto group = root->GetOrAdd<ui::CanvasGroup>();
    group->alpha = on ? 1.0f : 0.0f;
    group->blocksRaycasts = on;
    group->interactable = on;
  };
  show(rootLoading, state == GarageMenuState::Loading);
  show(rootError, state == GarageMenuState::Error);
  show(rootGarage, state == GarageMenuState::Available);
}

void GaragePage::OnShow(const std::string& extraParam) {
  MainViewPage::OnShow(extraParam);
  SetContentActive(true);
  SetMenuState(GarageMenuState::Loading);
  // Removes a handler left from an earlier showing, so two never deliver to the page at once.
  if (refreshHandler) Object::Destroy(refreshHandler->OwnerRef());
  auto holder = Object::Create("IdentityHandler", OwnerRef());
  refreshHandler = RefreshHandler::Create<PlayerIdentity>(holder, Bind(&GaragePage::OnPlayerIdentityRefreshed),
                                                          "garage_identity", Priority::Minor);
}

void GaragePage::Update() {
  // Polls each frame until both the player and the static data are there, then runs once. Cards
  // already made by a refresh are left alone.
  if (prefilled || !carSelectionView) return;
  auto* identity = TryGetCache<PlayerIdentity>();
  if (!identity || !garage::StaticBlob()) return;
  prefilled = true;
  if (!carSelectionView->HasInitializedCarItems())
    carSelectionView->StartTask(carSelectionView->SetContent(*identity, Bind(&GaragePage::OpenUpgrade)));
}

void GaragePage::OnPlayerIdentityRefreshed(const PlayerIdentity* identity) {
  if (!identity) {
    SetMenuState(GarageMenuState::Error);
    return;
  }
  if (garageLevelWidget) garageLevelWidget->SetContent(*identity);
  // A fill still running keeps going with the identity it was given; the cards it has made so far take
  // this one now.
  StartTask(task_SetContent(*identity));
}

// Takes its own copy of the player, because the task runs on across frames after the caller's
// pointer has gone out of use.
Task GaragePage::task_SetContent(PlayerIdentity identity) {
  if (carSelectionView)
    co_await WaitFor{carSelectionView->StartTask(
        carSelectionView->SetContent(std::move(identity), Bind(&GaragePage::OpenUpgrade)))};
  // Comes after the wait, so the loading view gives way only when the grid's fill has ended.
  SetMenuState(GarageMenuState::Available);
  StartLevelCheck();
}

void GaragePage::OpenUpgrade(Ref<CarSelectionItem> item) {
  if (item) garage::OpenCarUpgrade(item->CarId());
}

void GaragePage::OnClick_Retry() {
  SetMenuState(GarageMenuState::Loading);
  if (refreshHandler) refreshHandler->Refresh();
}

void GaragePage::OnFocusGained() {
  MainViewPage::OnFocusGained();
  if (carSelectionView) carSelectionView->HandleItemFocus();
  StartLevelCheck();
}

void GaragePage::OnHide() {
  MainViewPage::OnHide();
  if (refreshHandler) Object::Destroy(refreshHandler->OwnerRef());
  refreshHandler = {};
  ServerAPI::API_FlushIdentityUpdate({});
}

void GaragePage::StartLevelCheck() {
  // Several checks can wait side by side, since every fill and every focus starts one. Dropping
  // the finished handles keeps the list from growing.
  std::erase_if(levelChecks, [](const TaskHandle& t) { return !t.IsRunning(); });
  levelChecks.push_back(StartTask(task_CheckIfGarageLevelUpgraded()));
}

Task GaragePage::task_CheckIfGarageLevelUpgraded() {
  co_await EndOfFrame{};
  // Before the widget has shown a player its level is no reading: a check then would take the real
  // level, when it comes, for a rise.
  if (!garageLevelWidget || !garageLevelWidget->HasContent()) co_return;
  // Read before the waits below, so the check reports the level that was on show when it began.
  int32_t level = garageLevelWidget->GetCurrentLevel();
  while (ResourceHoover::IsHoovering(ResourceType::GarageToken)) co_await NextFrame{};
  while (PageManager::HasInstance() && PageManager::Require().IsInStack({PageIds::Overlay::CAR_UNLOCK}))
    co_await NextFrame{};
  CheckIfGarageLevelUpgraded(level);
}

void GaragePage::CheckIfGarageLevelUpgraded(int32_t level) {
  // The first check finds no recorded level and just stores one. After that, 3 followed by 4 is
  // announced, while a second check with 4 is not, because the first has already stored it.
  if (garageLevel && *garageLevel < level) {
    if (PageManager::HasInstance()) PageManager::Require().Push(PageIds::Overlay::GARAGE_LEVELUP);
    AnalyticsHit::GarageLevelUp(level);
  }
  garageLevel = level;
}

}  // namespace dravik
