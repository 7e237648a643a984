/*
 * Runs the reveal of an unlocked car from the request to its completion. Initialize drops the
 * previous run and starts a task that waits for the static data, fills in the labels, waits for
 * the car and plays the intro. The intro's events return through OnAnimationEvent, which restores
 * the speed and at the end lets the player turn the car. Continue runs the stored callback and
 * closes the page; Abort closes it without the callback. Hiding stops the task and clears the
 * stage, so showing a car again takes a new Initialize.
 */
#include "garage/upgrade/car_unlock_animation_page.h"

#include "analytics/catalogue/analytics_hit.h"
#include "data/static/static_data_blob.h"
#include "frontend/pages/page_manager.h"
#include "online/login_manager.h"
#include "toolbox/graphics/framerate_manager.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/text/colors.h"

namespace dravik {
namespace {

// Null until the login manager exists and its static data is initialized. The task polls it as its
// wait condition and then reads the data through it.
const StaticDataBlob* LoadedData() {
  if (!LoginManager::HasInstance() || !LoginManager::Instance()->StaticData().Initialized()) return nullptr;
  return &LoginManager::Instance()->StaticData().Blob();
}

}  // namespace

void CarUnlockAnimationPage::Initialize(std::string carId, Callback<> unlockCompleteCallback) {
  initialized = false;
  onUnlockComplete = std::move(unlockCompleteCallback);
  // A reveal closed while skipping must not leave the next one running at the skip speed.
  if (animator) animator->SetSpeed(1);
  // The old task is stopped before the racer is cleared, so it cannot wake up and start an intro
  // for the car that was just removed.
  loadTask.Stop();
  if (racer) racer->Clear();
  loadTask = StartTask(task_Initialize(carId));
  // The move has to come last: the task took its own copy of the id on the line before.
  AnalyticsHit::CarUnlock(std::move(carId));
}

// The id is taken by value because the task outlives the call; a reference could dangle after the
// first wait.
Task CarUnlockAnimationPage::task_Initialize(std::string carId) {
  if (animator) animator->ResetToDefaultState();
  if (inputController) {
    inputController->AllowRotation(false);
    inputController->ResetRotation(false);
  }
  co_await Until([] { return LoadedData() != nullptr; });
  const StaticDataBlob& blob = *LoadedData();
  const auto* car = blob.GetDataWithID<DataCarConfig>(carId);
  // An id missing from the data closes the page, and the stored completion does not run.
  if (!car) {
    Abort();
    co_return;
  }
  AnalyticsHit::CarClassUnlock(car->tier);
  if (cam) cam->backgroundColor = Color(0, 0, 0, 1);

  Color rarity = Colors::BluePrintColor(RarityName(car->GetRarity()));
  textRarity->SetColor(rarity);
  textCarName->SetColor(rarity);
  rarityBadge->SetColor(rarity);
  // The splatter is the background moved a fifth of the way to opaque black.
  Color bg = cam ? cam->backgroundColor : Color(0, 0, 0, 1);
  // A channel at 0.5 would come out at 0.4. With the camera set to black above, both ends are
  // black and so is the result.
  splatterImage->SetColor(Lerp(bg, Color(0, 0, 0, 1), 0.2f));

  textCarName->SetKey(car->LocalizationTag());
  textCarManufacturer->SetKey(car->manufacturerTag);
  textRarity->SetKey(LocalizationHelper::FindRarityTag(RarityName(car->GetRarity())));
  textTier->SetText(car->tier);
  textPower->SetText(std::to_string(car->GetStatsCombinedMinDisplayValue()));
  textPowerMax->SetText("/" + std::to_string(car->GetStatsCombinedMaxDisplayValue(&blob.MentorData())) + " " +
                        LocalizationHelper::Find("MENU_UPGRADE_MAXED"));

  stageRoot->SetActive(true);
  co_await WaitFor{racer->Show(carId)};
  // If the car did not become ready, the intro and jingle are left out and the page stays open.
  // Continue does not depend on them.
  if (!racer->IsReady()) co_return;

  co_await RealSeconds{REVEAL_DELAY};
  if (animator) animator->Play(ANIM_INTRO);
  if (jingle) jingle->Play();
  // Marks that the intro has started, not that it has finished.
  initialized = true;
}

void CarUnlockAnimationPage::OnClick_Skip() {
  // At 30 times the speed, the 2.3 seconds up to the normal-speed event pass in about 0.08
  // seconds; that event then sets the speed back to 1 for the last 0.9.
  if (animator) animator->SetSpeed(SKIP_SPEED);
}

void CarUnlockAnimationPage::Event_NormalSpeed() {
  if (animator) animator->SetSpeed(1);
}

void CarUnlockAnimationPage::Event_Finished() {
  if (inputController) inputController->AllowRotation(true);
}

void CarUnlockAnimationPage::OnAnimationEvent(std::string_view name) {
  if (name == EVENT_NORMAL_SPEED) Event_NormalSpeed();
  else if (name == EVENT_CAM_BG_COLOR) Event_CamBGColor();
  else if (name == EVENT_FINISHED) Event_Finished();
}

void CarUnlockAnimationPage::OnClick_Continue() {
  UISounds::Play(AudioEnum::MenuClick, false);
  if (jingle) jingle->Stop();
  // Taken before the call, so that a second tap in the same frame completes nothing more.
  auto complete = std::move(onUnlockComplete);
  // A moved-from callback is not sure to be empty, so it is emptied explicitly.
  onUnlockComplete = {};
  // The completion runs while this page is still open; the page closes afterwards.
  if (complete) complete();
  if (PageManager::HasInstance()) PageManager::Instance()->ClosePage(*this);
}

void CarUnlockAnimationPage::Abort() {
  if (PageManager::HasInstance()) PageManager::Instance()->ClosePage(*this);
}

void CarUnlockAnimationPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  // Must be paired with the clear in OnHide under the same source, or the forced level would
  // outlast the page.
  FramerateManager::ForceFramerateLevel(FramerateManager::Source::Animation, FramerateManager::Level::Default);
}

void CarUnlockAnimationPage::OnHide() {
  initialized = false;
  Page::OnHide();
  FramerateManager::ClearFramerateLevel(FramerateManager::Source::Animation);
  // A reveal still loading ends here: it neither plays its jingle nor closes a later page.
  loadTask.Stop();
  loadTask = {};
  if (jingle && jingle->IsPlaying()) jingle->Stop();
  if (racer) racer->Clear();
  // The task in Initialize switches the stage on again for the next car.
  if (stageRoot) stageRoot->SetActive(false);
}

}  // namespace dravik
