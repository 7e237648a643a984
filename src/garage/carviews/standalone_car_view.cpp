/*
 * Fills the page's texts at once and loads its 3D car in a task that can be replaced at any
 * moment. Initialize and Refresh both end in task_Initialize, which locks the turntable, waits for
 * task_LoadRacer and unlocks it after a short pause. The two tasks talk through playerRoot: if it
 * is empty after the load, the load has failed and the page closes itself. OnHide stops the load
 * and drops the callback, so the step buttons do nothing until Initialize is called again.
 */
#include "garage/carviews/standalone_car_view.h"

#include "data/identity/player_details.h"
#include "engine/core/layers.h"
#include "frontend/buttons/ui_bank.h"
#include "frontend/pages/page_manager.h"
#include "frontend/widgets/rank_upgrade_panel_star.h"
#include "garage/carviews/display_stage.h"
#include "garage/garage/garage_support.h"
#include "toolbox/graphics/framerate_manager.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

void StandaloneCarView::Initialize(const DataCarConfig& carData, DataCarState carState,
                                   std::vector<DataMentorState> mentors, int32_t carIndex,
                                   Callback<int32_t, bool> callback) {
  // Only Initialize sets the callback. Refresh keeps it, so the page can move on to another car
  // without being bound again.
  nextCarCallback = std::move(callback);
  Refresh(carData, std::move(carState), std::move(mentors), carIndex);
}

void StandaloneCarView::Refresh(const DataCarConfig& carData, DataCarState carState,
                                std::vector<DataMentorState> mentors, int32_t carIndex) {
  // A new car supersedes the one still loading.
  StopLoading();
  index = carIndex;
  carId = carData.id;
  // A refresh of a hidden page leaves the stage off; OnShow switches it on later.
  if (stageRoot) stageRoot->SetActive(IsShown());
  loadTask = StartTask(task_Initialize(carData, std::move(carState), std::move(mentors)));
}

void StandaloneCarView::StopLoading() {
  initialized = false;
  // The task is stopped before the racer is destroyed: if it went on, it would find playerRoot
  // empty and close the page through Abort.
  loadTask.Stop();
  loadTask = {};
  if (playerRoot) Object::Destroy(playerRoot->OwnerRef());
  playerRoot = {};
}

// The parameters are taken by value because the coroutine outlives the call to Refresh: references
// to the caller's data could dangle after the first co_await.
Task StandaloneCarView::task_Initialize(DataCarConfig carData, DataCarState carState,
                                        std::vector<DataMentorState> mentors) {
  ShowTexts(carData, carState, mentors);
  if (inputController) {
    inputController->AllowRotation(false);
    // This also clears the speed, so a spin given to the previous car does not carry over to the
    // new one.
    inputController->ResetRotation(false);
  }
  if (loadingSpinner) loadingSpinner->SetActive(true);
  co_await task_LoadRacer(carData.id, carState);
  if (!playerRoot) {
    Abort();
    co_return;
  }
  if (loadingSpinner) loadingSpinner->SetActive(false);
  co_await RealSeconds{SETTLE_SECONDS};
  if (inputController) inputController->AllowRotation(true);
  initialized = true;
}

Task StandaloneCarView::task_LoadRacer(std::string car, DataCarState carState) {
  while (!garage::StaticBlob()) co_await NextFrame{};
  const StaticDataBlob& blob = *garage::StaticBlob();
  // Each early return from here on leaves playerRoot empty, which is how the caller learns that
  // there is no car.
  if (!blob.GetDataWithID<DataCarConfig>(car) || !carRoot) co_return;
  auto rootObject = Object::Create("PlayerDataRoot", carRoot);
  // Stored before the visuals are ready, so that StopLoading can find and destroy a racer that is
  // only half built.
  playerRoot = rootObject->Add<PlayerDataRoot>();
  playerRoot->Create(PlayerDetails::Create_VisualOnly(car, DataAvatarState::Dummy()));
  auto visuals = playerRoot->StartTask(playerRoot->task_InitializeVisualOnly(&blob));
  co_await WaitFor{visuals};
  // The racer may have gone during the wait, so the reference is checked again before use.
  if (!playerRoot) co_return;
  auto view = playerRoot->Visualization();
  auto car3d = view ? view->Visualization() : Ref<CarVisualization>();
  if (!car3d) {
    // A racer without a car model is of no use here; destroying it and clearing the reference
    // turns this case into an ordinary failed load.
    Object::Destroy(playerRoot->OwnerRef());
    playerRoot = {};
    co_return;
  }
  SetLayerByName(playerRoot->Owner(), LAYER);
  if (auto chassis = car3d->GetChassis()) {
    int layer = Layers::NameToLayer(LAYER);
    // A negative layer has no bit to set, so the wheels then get an empty mask.
    chassis->SetWheelMask(layer >= 0 ? Layers::Bit(layer) : 0);
    chassis->DisableChassis();
  }
  car3d->SetCustomizations(carState.CurrentCustomizationsMapped());
}

void StandaloneCarView::ShowTexts(const DataCarConfig& carData, const DataCarState& carState,
                                  const std::vector<DataMentorState>& mentors) {
  Color rarity = garage::RarityColor(carData.GetRarity());
  if (textRarity) {
    textRarity->TextComponent()->SetColor(rarity);
    textRarity->SetTag(LocalizationHelper::FindRarityTag(RarityName(carData.GetRarity())));
  }
  if (rarityBadge) rarityBadge->SetColor(rarity);
  if (textCarName) {
    textCarName->TextComponent()->SetColor(rarity);
    textCarName->SetTag(carData.LocalizationTag());
  }
  if (textCarManufacturer) textCarManufacturer->SetTag(carData.manufacturerTag);
  if (textTier) textTier->SetText(garage::TierLetter(carData.GetTier()));
  SetPower(carData, carState, mentors);
  SetStars(carData, carState);
  SetRankAndTrophies(carData, carState);
}

void StandaloneCarView::SetPower(const DataCarConfig& carData, const DataCarState& carState,
                                 const std::vector<DataMentorState>& mentors) {
  const auto* definitions = garage::Mentors();
  // Mentors count towards the power only when their definitions are there; without them a null
  // list is passed.
  int32_t power = carData.stats.GetStatsCombinedFullDisplayValue(carState, definitions ? &mentors : nullptr, definitions);
  if (textPower) textPower->SetText(std::to_string(power));
  if (textPowerMax) textPowerMax->SetText("/" + std::to_string(carData.GetStatsCombinedMaxDisplayValue(definitions)));
}

void StandaloneCarView::SetStars(const DataCarConfig& carData, const DataCarState& carState) {
  if (!rankStarsContainer) return;
  // The old stars go first, so that a refresh does not add a second set to the row.
  rankStarsContainer->DestroyChildren();
  // The list has one entry more than there are stars: 6 entries give 5 stars, and rank 3 lights
  // Star0 to Star2. An empty list gives -1, and the loop makes none.
  int32_t stars = static_cast<int32_t>(carData.stats.statUpgradeStepsAtRank.size()) - 1;
  for (int32_t i = 0; i < stars; ++i) {
    auto star = RankUpgradePanelStar::Create(ui::Node(rankStarsContainer), "Star" + std::to_string(i), 56);
    star->SetType(i < carState.rank ? RankUpgradePanelStar::Type::Active : RankUpgradePanelStar::Type::Inactive);
    star->SetRarity(carData.GetRarity());
  }
}

int32_t StandaloneCarView::StarCount() const {
  return rankStarsContainer ? static_cast<int32_t>(rankStarsContainer->ChildCount()) : 0;
}

// Counts what the row really shows, by the active part of each star, rather than repeating the
// rank from the car's state.
int32_t StandaloneCarView::ActiveStarCount() const {
  int32_t count = 0;
  if (rankStarsContainer)
    for (auto& child : rankStarsContainer->Children())
      if (auto star = child->Get<RankUpgradePanelStar>(); star && star->active && star->active->ActiveSelf()) ++count;
  return count;
}

void StandaloneCarView::SetRankAndTrophies(const DataCarConfig& carData, const DataCarState& carState) {
  // Only a missing rank hides the two parts; a rank of 0 is still shown, as "0".
  bool ranked = carState.matchmakingRank.has_value();
  if (trophyRoot) {
    trophyRoot->SetActive(ranked);
    if (textTrophies) textTrophies->SetText(ranked ? std::to_string(*carState.matchmakingRank) : "-");
  }
  if (rankRoot) {
    rankRoot->SetActive(ranked);
    // Clear until the bank has the rung's picture.
    if (rankIcon) rankIcon->SetColor(Color::White().WithAlpha(0));
    if (rankIcon && UIBank::HasInstance())
      if (auto id = carData.GetRankingSprite(carState.matchmakingRank.value_or(0)))
        if (auto sprite = UIBank::Instance()->FindSprite(*id)) {
          rankIcon->SetSprite(*sprite);
          rankIcon->SetColor(Color::White());
        }
  }
}

void StandaloneCarView::OnClick_NextCar() {
  if (nextCarCallback) nextCarCallback(index, true);
}

void StandaloneCarView::OnClick_PreviousCar() {
  if (nextCarCallback) nextCarCallback(index, false);
}

void StandaloneCarView::Abort() {
  if (PageManager::HasInstance()) PageManager::Instance()->ClosePage(*this);
}

void StandaloneCarView::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  if (stageRoot) stageRoot->SetActive(true);
  // Held under the Animation source for as long as the page is shown; OnHide clears the same
  // source.
  FramerateManager::ForceFramerateLevel(FramerateManager::Source::Animation, FramerateManager::Level::Default);
}

void StandaloneCarView::OnHide() {
  initialized = false;
  Page::OnHide();
  FramerateManager::ClearFramerateLevel(FramerateManager::Source::Animation);
  // A car still loading ends here: it neither stands on a closed page nor closes a later one.
  StopLoading();
  nextCarCallback = {};
  if (stageRoot) stageRoot->SetActive(false);
}

}  // namespace dravik
