/*
 * Plays one rewarded video at a time and tells the caller how it ended. Display records the
 * request, checks stock and cap, and hands over to the advert service, or to a mock in the editor.
 * The service's events lead to OnVideoResult, which clears the record and reports to analytics;
 * DeliverResult then answers the caller, after an error dialog if needed. Set-up waits for the
 * player's consents. Separately, handlers registered for a placement hear whether a video can be
 * shown there.
 */
#include "frontend/ads/rewarded_ad_manager.h"

#include <algorithm>
#include <memory>

#include "analytics/catalogue/analytics_hit.h"
#include "analytics/consent/consent_management_helper.h"
#include "audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/att_consent_page.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/ui/fullscreen_busy_indicator.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/core/scenes.h"
#include "toolbox/graphics/framerate_manager.h"

namespace dravik {

// The names go out with the analytics hits; a value outside the list is sent as "Undefined".
std::string_view AdLocationName(AdLocation location) {
  switch (location) {
    case AdLocation::Shop: return "Shop";
    case AdLocation::ResultScreen: return "ResultScreen";
    case AdLocation::OutOfFuel: return "OutOfFuel";
    case AdLocation::MainMenu: return "MainMenu";
    case AdLocation::Teams: return "Teams";
  }
  return "Undefined";
}

std::vector<std::string> AdPlacement::Placements() {
  return {OUT_OF_FUEL_PROMPT, DAILY_GIFT, DOUBLE_RACE_REWARDS, TEAM_MISSION_MULTIPLIER, DAILY_DEAL};
}

// The object outlives scene loads, so a running video's record and a deferred advert carry over to
// the next scene.
Ref<RewardedAdManager> RewardedAdManager::Create(RewardedVideoSdk& sdk, std::string appKey) {
  auto object = Object::Create("RewardedAdManager");
  World::Get().Scenes().KeepAcrossLoads(object);
  return object->Add<RewardedAdManager>(sdk, std::move(appKey));
}

// --- Set-up ---

void RewardedAdManager::Start() { StartTask(task_SetUp()); }

// Nothing reaches the service until every consent is settled. The handlers are added before
// Initialize, so events raised during the service's start are heard.
Task RewardedAdManager::task_SetUp() {
  co_await Until([] { return ConsentManagementHelper::AllConsentsReady(); });
  ConsentManagementHelper::onConsentsChanged += Bind(&RewardedAdManager::OnConsentsChanged);
  if (PlatformHelper::EnableDev() && !PlatformHelper::IsEditor()) sdk->EnableDebug();
  sdkSubscriptions = {
      sdk->onAdOpened.Add(Bind(&RewardedAdManager::OnAdOpened)),
      sdk->onAdClosed.Add(Bind(&RewardedAdManager::OnAdClosed)),
      sdk->onAdRewarded.Add(Bind(&RewardedAdManager::OnAdRewarded)),
      sdk->onAdShowFailed.Add(Bind(&RewardedAdManager::OnAdShowFailed)),
      sdk->onAvailabilityChanged.Add(Bind(&RewardedAdManager::ReportAvailability)),
  };
  subscribed = true;
  Initialize();
}

// Runs at set-up and again on each change of consent. Personalised adverts need all three
// permissions at once. The choice is passed on before Init, so the service starts with it known.
// In the editor only the flag is set.
void RewardedAdManager::Initialize() {
  if (!PlatformHelper::IsEditor()) {
    bool personalised = ConsentManagementHelper::RewardedAdsAllowed() && ATTConsentPage::HasConsent() &&
                        ConsentManagementHelper::PersonalizedAdsEnabled();
    if (personalised) sdk->SetSegment(SEGMENT_PERSONALIZED);
    sdk->SetConsent(personalised);
    sdk->Init(appKey);
  }
  initialized = true;
}

void RewardedAdManager::OnConsentsChanged() {
  Initialize();
  // The service is asked, not assumed: consent alone does not put an advert in stock.
  ReportAvailability(IsRewardedVideoAvailable());
}

// Stock is one answer for all placements, while the cap is each placement's own. With a video in
// stock, handlers of a capped placement hear false and the others true.
void RewardedAdManager::ReportAvailability(bool available) {
  auto handlers = availabilityChangedHandlers;  // a handler may register or unregister others
  for (auto& [placement, list] : handlers) {
    bool value = available && !IsRewardedVideoCapped(placement);
    for (auto& handler : list) handler(value);
  }
}

void RewardedAdManager::OnDestroy() {
  Singleton<RewardedAdManager>::OnDestroy();
  ConsentManagementHelper::onConsentsChanged.RemoveOwner(this);
  // The manager can be destroyed while set-up still waits for consents, before anything was added
  // to the service's events.
  if (!subscribed) return;
  sdk->onAdOpened.RemoveOwner(this);
  sdk->onAdClosed.RemoveOwner(this);
  sdk->onAdRewarded.RemoveOwner(this);
  sdk->onAdShowFailed.RemoveOwner(this);
  sdk->onAvailabilityChanged.RemoveOwner(this);
}

// --- Availability ---

bool RewardedAdManager::IsRewardedVideoAvailable() const {
  // Consent is checked before the editor's shortcut, so the mock video needs it too.
  if (!ConsentManagementHelper::RewardedAdsAllowed()) return false;
  if (PlatformHelper::IsEditor()) return true;
  return sdk->IsRewardedVideoAvailable();
}

// Without consent every placement counts as capped, in the editor as well.
bool RewardedAdManager::IsRewardedVideoCapped(const std::string& placement) const {
  if (!ConsentManagementHelper::RewardedAdsAllowed()) return true;
  if (PlatformHelper::IsEditor()) return false;
  return sdk->IsPlacementCapped(placement);
}

// Asks the service directly, leaving consent out, and answers false in the editor.
bool RewardedAdManager::debug_IsVideoAvailable() const {
  return !PlatformHelper::IsEditor() && sdk->IsRewardedVideoAvailable();
}

bool RewardedAdManager::debug_IsVideoCapped(const std::string& placement) const {
  return !PlatformHelper::IsEditor() && sdk->IsPlacementCapped(placement);
}

// Adds the handler and calls it at once with the present state, so the caller needs no first
// query. Without a manager the handler is dropped uncalled. Handlers whose owners are gone are
// cleared from this placement's list on the way.
void RewardedAdManager::RegisterAvailabilityHandler(const std::string& placement, Availability handler) {
  if (!HasInstance() || !handler) return;
  auto& self = Require();
  auto& list = self.availabilityChangedHandlers[placement];
  std::erase_if(list, [](const Availability& h) { return h.IsDead(); });
  // The same owner and key count as a duplicate, which is neither added nor called again. A
  // handler without an owner can't be matched, so each registration adds it.
  bool known = handler.Owner().IsSet() && std::any_of(list.begin(), list.end(), [&](const Availability& h) {
                 return h.Owner() == handler.Owner() && h.Key() == handler.Key();
               });
  if (known) return;
  list.push_back(handler);
  // Calls the parameter, not the entry in the list, because the handler may itself register or
  // unregister and so change the list.
  handler(self.IsRewardedVideoAvailable() && !self.IsRewardedVideoCapped(placement));
}

// Removes all of the owner's handlers for this one placement; those it has under other placements
// stay.
void RewardedAdManager::UnregisterAvailabilityHandler(const std::string& placement, const Handled* owner) {
  if (!HasInstance()) return;
  auto& handlers = Require().availabilityChangedHandlers;
  auto at = handlers.find(placement);
  if (at == handlers.end()) return;
  auto who = WeakHandle::Of(owner);
  std::erase_if(at->second, [&](const Availability& h) { return h.Owner() == who || h.IsDead(); });
}

bool RewardedAdManager::HasActiveVideo() { return HasInstance() && Require().activeRewardedVideo.has_value(); }
bool RewardedAdManager::IsInitialized() { return HasInstance() && Require().initialized; }

void RewardedAdManager::OnApplicationPause(bool paused) {
  if (initialized && !PlatformHelper::IsEditor()) sdk->OnApplicationPause(paused);
}

// --- Showing a video ---

void RewardedAdManager::DisplayRewardedVideo(AdLocation location, const std::string& placement, const Finish& onFinish,
                                             const std::vector<std::string>& analyticsParams) {
  // The caller is answered even without a manager, so it is not left waiting.
  if (!HasInstance()) {
    onFinish(AdResultCode::NotAvailable);
    return;
  }
  Require().Display(location, placement, onFinish, analyticsParams);
}

void RewardedAdManager::Display(AdLocation location, const std::string& placement, const Finish& onFinish,
                                const std::vector<std::string>& analyticsParams) {
  // The refusal goes straight to the new caller, with no dialog, and leaves the running video's
  // record and busy indicator alone.
  if (activeRewardedVideo) {
    onFinish(AdResultCode::AlreadyPlaying);
    return;
  }
  // The caller's callback runs at most once, however the video and its dialog end.
  auto delivered = std::make_shared<bool>(false);
  // The record must be in place before the checks below, because OnVideoResult delivers nothing
  // without one. The flag sits behind a shared pointer so that copies of this closure share it.
  activeRewardedVideo = ActiveAd{location, placement,
                                 [onFinish, delivered](int code, const std::string&) {
                                   if (std::exchange(*delivered, true)) return;
                                   DeliverResult(onFinish, code);
                                 },
                                 std::nullopt, analyticsParams};
  // Stays on until DeliverResult turns it off; the forced frame rate below lasts until
  // OnVideoResult.
  FullscreenBusyIndicator::SetEnabled(true);
  AnalyticsHit::VideoAdStarted(std::string(AdLocationName(location)), placement, analyticsParams);
  FramerateManager::ForceFramerateLevel(FramerateManager::Source::Ad, FramerateManager::Level::Default);
  // Refusals from here on also go through OnVideoResult, so each start sent to analytics gets its
  // matching end and the frame rate is released.
  if (!IsRewardedVideoAvailable()) {
    OnVideoResult(AdResultCode::NotAvailable, "NotAvailable");
    return;
  }
  if (IsRewardedVideoCapped(placement)) {
    OnVideoResult(AdResultCode::Capped, "Capped");
    return;
  }
  if (PlatformHelper::IsEditor())
    StartTask(task_PlayMockVideo());
  else
    sdk->ShowRewardedVideo(placement);
}

// The first mock fails and later ones succeed, so both endings can be tried in the editor. No
// service events are raised, so a mock success carries no reward details.
Task RewardedAdManager::task_PlayMockVideo() {
  co_await RealSeconds{MOCK_VIDEO_DELAY};
  if (!debug_HasFailedVideo) {
    debug_HasFailedVideo = true;
    OnVideoResult(AdResultCode::NotAvailable, "NotAvailable");
  } else {
    OnVideoResult(AdResultCode::Success, {});
  }
}

// The flag lets a repeated event through without effect and tells the closing handlers whether
// there is a BeginVideoAd to undo.
void RewardedAdManager::OnAdOpened() {
  if (!activeRewardedVideo || activeRewardedVideo->audioTaken) return;
  activeRewardedVideo->audioTaken = true;
  AudioSystem::BeginVideoAd();
}

// Only notes the reward; the result is settled in OnAdClosed, where a noted reward means success
// and none means closed early.
void RewardedAdManager::OnAdRewarded(const AdPlacementInfo& info) {
  if (!activeRewardedVideo) return;  // a stray event of no video of ours
  activeRewardedVideo->rewards = AdPlacementData{info.placementName, info.rewardName, info.rewardAmount};
}

void RewardedAdManager::OnAdClosed() {
  if (!activeRewardedVideo) return;
  // Read first, because OnVideoResult empties the record.
  bool audio = activeRewardedVideo->audioTaken;
  OnVideoResult(activeRewardedVideo->rewards ? AdResultCode::Success : AdResultCode::ClosedEarly, {});
  if (audio) AudioSystem::EndVideoAd();
}

void RewardedAdManager::OnAdShowFailed(int code, const std::string& description) {
  if (!activeRewardedVideo) return;
  bool audio = activeRewardedVideo->audioTaken;
  OnVideoResult(code, description);
  // A failure after the advert opened must not leave the music paused.
  if (audio) AudioSystem::EndVideoAd();
}

// Every ending of a recorded video comes through here. A second result for the same video finds no
// record and stops after the frame rate is released.
void RewardedAdManager::OnVideoResult(int resultCode, const std::string& debugMessage) {
  FramerateManager::ClearFramerateLevel(FramerateManager::Source::Ad);
  if (!activeRewardedVideo) return;
  // The record is moved out and cleared before the callback runs, so a caller may start its next
  // video from there without hearing AlreadyPlaying.
  auto ad = std::move(*activeRewardedVideo);
  activeRewardedVideo.reset();
  auto location = std::string(AdLocationName(ad.location));
  // Analytics knows three endings: finished, not available and failed. A capped placement or a
  // video closed early counts as failed, told apart by its code.
  if (resultCode == AdResultCode::Success) {
    std::optional<std::pair<double, std::string>> reward;
    if (ad.rewards) reward = std::make_pair(static_cast<double>(ad.rewards->rewardAmount), ad.rewards->rewardName);
    AnalyticsHit::VideoAdFinished(location, ad.placement, reward, ad.analyticsParams);
  } else if (resultCode == AdResultCode::NotAvailable) {
    AnalyticsHit::VideoAdNotAvailable(location, ad.placement, ad.analyticsParams);
  } else {
    AnalyticsHit::VideoAdFailure(location, ad.placement, resultCode, debugMessage, ad.analyticsParams);
  }
  Log::Info(Logs::UI, "rewarded video {} ended with {}", ad.placement, resultCode);
  ad.onFinish(resultCode, debugMessage);
}

// Success and an early close go straight to the caller. For other codes an error dialog opens
// first, and the caller hears the code only when it closes.
void RewardedAdManager::DeliverResult(const Finish& onFinish, int resultCode) {
  FullscreenBusyIndicator::SetEnabled(false);
  if (resultCode == AdResultCode::Success || resultCode == AdResultCode::ClosedEarly) {
    onFinish(resultCode);
    return;
  }
  // Stays empty when there is no page manager or the push yields no page; both cases end in the
  // direct answer below.
  Ref<ConfirmationPage> dialog;
  if (PageManager::HasInstance())
    dialog = PageManager::Require().Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION);
  if (!dialog) {
    // No dialog could open: the caller still hears how its video ended.
    onFinish(resultCode);
    return;
  }
  dialog->InitContinue("AD_ERROR_TITLE", {std::to_string(resultCode)}, "AD_ERROR_DESCRIPTION", {}, {}, true);
  // Closed by its button, the back key or a cleared stack, the dialog hands the code over once.
  dialog->SetCloseAction([onFinish, resultCode] { onFinish(resultCode); });
}

// --- The deferred advert ---

void RewardedAdManager::RegisterDeferredAd(AdLocation location, const std::string& placement, Finish onFinish) {
  if (!HasInstance()) return;
  // There is a single slot: a later registration replaces one still waiting, and the replaced
  // callback is not called.
  Require().currentDeferredAd = DeferredAd{location, placement, std::move(onFinish)};
}

// Holds the deferred advert back until the start menu is the active scene, then shows it once. If
// another video is running at that moment, its caller gets AlreadyPlaying and it is not tried
// again.
void RewardedAdManager::Update() {
  if (!currentDeferredAd) return;
  if (World::Get().Scenes().ActiveName() != Scenes::START_MENU) return;
  // The slot is emptied before Display, which can call onFinish at once; a new advert registered
  // from that callback would be lost if the reset came afterwards.
  auto ad = std::move(*currentDeferredAd);
  currentDeferredAd.reset();
  Display(ad.location, ad.placement, ad.onFinish, {});
}

}  // namespace dravik
