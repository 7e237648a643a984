/*
 * Takes in the game's analytics events and fans them out to the back-ends. Start launches a task
 * that waits for the gate, loads the cache, initialises the back-ends with the player's id and
 * sends the start events. Dispatch filters each event and queues it in each back-end, and Update
 * drains those queues frame by frame. A consent change is passed on to the back-ends, and FlushAll
 * ends the work once, at quit or destruction.
 */
#include "analytics/dispatch/analytics_manager.h"

#include "analytics/cache/analytics_cache.h"
#include "analytics/catalogue/analytics_hit.h"
#include "analytics/dispatch/secret_filter.h"
#include "analytics/services/fennix_controller.h"
#include "analytics/zorrik/zorrik_api.h"
#include "data/player/player_identity.h"
#include "engine/core/errors.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "online/connection_manager.h"
#include "toolbox/core/logs.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/settings/settings.h"

namespace dravik {

void AnalyticsManager::Start() {
  quitListener = World::Get().onQuit.Add(Bind([this] { FlushAll(); }));
  StartTask(task_Start());
}

void AnalyticsManager::Update() {
  // The brand owner's SDK reads the stored flag, which means something only once consent is known.
  if (!brandSdkTried && consent->Ready()) {
    // Set before the call so that Update makes this attempt once rather than each frame.
    brandSdkTried = true;
    FennixController::Initialize();
  }
  double now = Time::Realtime();
  // A back-end not yet initialised is skipped here but still queues what Dispatch gives it, so
  // events sent before the gate opens wait for it.
  for (auto& b : backends)
    if (b->Initialized()) b->Update(now);
  for (auto& frame : serviceFrames) frame(now);
}

void AnalyticsManager::AddServiceWork(std::function<void(double now)> frame, std::function<void()> quit) {
  if (frame) serviceFrames.push_back(std::move(frame));
  if (quit) serviceQuits.push_back(std::move(quit));
}

void AnalyticsManager::OnDestroy() {
  FlushAll();
  if (quitListener) World::Get().onQuit.Remove(quitListener);
  Singleton<AnalyticsManager>::OnDestroy();
}

void AnalyticsManager::FlushAll() {
  // Both the quit event and OnDestroy lead here; the second call must not run the quit work again.
  if (flushed) return;
  flushed = true;
  for (auto& b : backends) b->Flush();
  // Runs after the back-ends have flushed and before the SDK is shut down, so work done here still
  // finds the SDK running.
  for (auto& quit : serviceQuits) CatchAtEdge("analytics service at quit", quit);
  // The SDK's workers stop and are joined, so the game quits promptly; what they still hold is lost.
  zorrik::AnalyticsAPI::GetInstance().Shutdown();
}

void AnalyticsManager::SendAnalyticsEvent(std::string name, std::optional<double> value,
                                          std::optional<std::string> text, SharedParams data) {
  // Without a manager the event is dropped, so callers need not check for one.
  if (!HasInstance()) return;
  Instance()->Dispatch(AnalyticsEvent{std::move(name), value, std::move(text), std::move(data)});
}

void AnalyticsManager::Dispatch(AnalyticsEvent event) {
  // Cleaned once, before the fan-out, so no back-end gets the unfiltered event. Each then receives
  // its own copy, with the parameter list shared.
  auto clean = SecretFilter::Clean(std::move(event));
  double now = Time::Realtime();
  for (auto& b : backends) b->TrackEvent(clean, now);
}

// The back-end gets the current consent source but is not initialised here; task_Start does that
// for those already in the list when the gate opens.
AnalyticsBackend& AnalyticsManager::AddBackend(std::unique_ptr<AnalyticsBackend> backend) {
  backend->SetConsentSource(*consent);
  backends.push_back(std::move(backend));
  return *backends.back();
}

// The source is kept by pointer and must outlive the manager's use of it. Every back-end is
// switched over before ConsentsChanged, so the flags are re-read from the new source.
void AnalyticsManager::SetConsentSource(const IAnalyticsConsent& source) {
  consent = &source;
  for (auto& b : backends) b->SetConsentSource(source);
  ConsentsChanged();
}

void AnalyticsManager::ConsentsChanged() {
  for (auto& b : backends) b->ConsentsChanged();
  // Consent given (again) after the start: the SDK starts now rather than with the next run.
  if (consent->Ready()) {
    // Keeps Update from making its own first attempt afterwards. The flag is not tested here, so
    // the call is repeated on each change while consent is ready.
    brandSdkTried = true;
    FennixController::Initialize();
  }
}

// An empty result means "not yet", and task_Start keeps asking. The player's id is returned once
// the mode is chosen, consent is known, the terms are accepted and the identity is cached.
std::optional<std::string> AnalyticsManager::DefaultGate() const {
  auto connection = ConnectionManager::Instance();
  if (!connection || !connection->IsModeSelected()) return std::nullopt;
  if (!consent->Ready() || !Settings::IsReady() || !Settings::TermsAccepted()) return std::nullopt;
  auto* identity = connection->TryGetCache<PlayerIdentity>();
  if (!identity) return std::nullopt;
  return identity->playerId;
}

Task AnalyticsManager::task_Start() {
  std::optional<std::string> playerId;
  co_await Until([&] {
    // A plugged gate replaces the default conditions entirely; the id it returns is the one the
    // back-ends receive.
    playerId = startGate ? startGate() : DefaultGate();
    return playerId.has_value();
  });
  if (!playerId) co_return;
  AnalyticsCache::Load();
  // One reading for all, so their initialisation timeouts count from the same moment.
  double now = Time::Realtime();
  for (auto& b : backends) b->Initialize(*playerId, now);
  started = true;
  SendAppStart();
  // The user attributes carry the purchase state, so they wait for the store (when there is one).
  co_await Until([this] { return !purchasesReady || purchasesReady(); });
  // Looked up again after the wait, which can be long; without a cached identity the attributes
  // are skipped.
  if (const auto* identity = AnalyticsParameters::CachedIdentity())
    AnalyticsParameters::UpdatePlayerGeneralAttributes(*identity);
}

void AnalyticsManager::SendAppStart() {
  if (!PlatformHelper::IsEditor()) {
    SendAnalyticsEvent("AppStart");
    if (PlatformHelper::IsAndroid()) AnalyticsHit::DeviceAnalytics();
  }
  AnalyticsHit::CurrentPlatform();
  AnalyticsHit::ReportBalance();
}

void AnalyticsManager::NetworkError(int code, std::string_view answerType) {
  AnalyticsHit::NetworkError(code, std::string(answerType));
}
void AnalyticsManager::FirstSignup() { AnalyticsHit::FirstSignup(); }
void AnalyticsManager::FtueProgress(std::string_view state) { AnalyticsHit::FTUEProgress(std::string(state)); }
void AnalyticsManager::CustomizationSet(std::string_view carId, std::string_view customizationId,
                                        std::string_view type) {
  AnalyticsHit::CustomizationSet(std::string(carId), std::string(customizationId), std::string(type));
}
void AnalyticsManager::InventoryModified(std::string_view resourceType, int delta, std::string_view source) {
  AnalyticsHit::InventoryModified(std::string(resourceType), delta, std::string(source));
}

void AnalyticsManager::CustomizationGained(std::string_view carId, std::string_view customizationId,
                                           std::string_view type) {
  AnalyticsHit::CustomizationGained(std::string(carId), std::string(customizationId), type);
}

// Returns false while either singleton is missing, leaving the connection untouched, so the caller
// can tell that nothing was plugged in.
bool PlugAnalyticsIntoNetwork() {
  auto analytics = AnalyticsManager::Instance();
  auto connection = ConnectionManager::Instance();
  if (!analytics || !connection) return false;
  connection->SetEventSink(Ref<INetworkEventSink>(analytics.Get()));
  return true;
}

}  // namespace dravik
