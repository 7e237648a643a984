/*
 * Adapters let the start-up sequence reach the consent, tracking and race code through interfaces.
 * Their methods forward to static helpers or singletons and keep no state of their own, so the
 * answers follow whatever session exists at the moment of the call. The plug function hangs the
 * three adapters on one persistent object, hands them to the seams, and makes the session manager
 * when there is none yet.
 */
#include "app/startup_plugs.h"

#include "analytics/consent/consent_content_view_controller.h"
#include "analytics/consent/consent_management_helper.h"
#include "frontend/popups/att_consent_page.h"
#include "frontend/startup/preload_manager.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/startup/startup_seams.h"
#include "race/hud/pause_hud.h"
#include "race/session/game_session.h"
#include "race/session/race_room.h"
#include "race/session/session_manager.h"
#include "toolbox/core/global_data.h"

namespace dravik {
namespace {

class ConsentSteps final : public Component, public IConsentSteps {
 public:
  bool ControllerReady() const override { return ConsentContentViewController::Instance() != nullptr; }
  void Initialize() override { ConsentManagementHelper::Initialize(); }
  bool Ready() const override { return ConsentManagementHelper::Ready(); }
  void OnGameStart() override { ConsentManagementHelper::OnGameStart(); }
  bool ConsentReady() const override { return ConsentManagementHelper::ConsentReady(); }
  bool ShouldShowBanner() const override { return ConsentManagementHelper::ShouldShowBanner(); }
  void ShowBanner() override { ConsentManagementHelper::ShowBanner(); }
};

class TrackingQuestion final : public Component, public ITrackingPermission {
 public:
  void VerifyATTState(std::function<void()> onFinish) override { ATTConsentPage::VerifyATTState(onFinish); }
};

// The race session as the start-up sequence and the session queries see it.
class RaceSessionSeam final : public Component, public IRaceSession {
 public:
  // The state goes out as a plain int; empty means that no race session exists, which is not the
  // same as a state of 0.
  std::optional<int> GameState() const override {
    if (!GameSession::HasInstance()) return std::nullopt;
    return static_cast<int>(GameSession::Instance()->SessionState());
  }
  std::optional<GameMode> ActiveGameMode() const override {
    // The manager can exist with no session under way, so both are checked before the parameters
    // are read.
    if (!SessionManager::HasInstance() || !SessionManager::Instance()->HasActiveSession()) return std::nullopt;
    return SessionManager::Instance()->SessionParameters()->gameMode;
  }
  void InitializeFTUESession(std::function<bool()> customDelay, std::function<void()> onFadeFromBlack,
                             std::vector<Feature> features, std::string trackId,
                             std::function<void(bool)> onResult) override {
    // With no manager the result callback gets false at once, so a caller waiting on it is not
    // left hanging.
    if (!SessionManager::HasInstance()) {
      if (onResult) onResult(false);
      return;
    }
    std::vector<RaceFeature> switches;
    switches.reserve(features.size());
    // The cast carries the number alone, so Feature and RaceFeature must give the same value to
    // the same switch.
    for (Feature f : features) switches.push_back(static_cast<RaceFeature>(static_cast<int>(f)));
    SessionManager::Instance()->InitializeFTUESession(std::move(customDelay), std::move(onFadeFromBlack), switches,
                                                      std::move(trackId), std::move(onResult));
  }
  float CurrentRaceTime() const override {
    return GameSession::HasInstance() ? GameSession::Instance()->GetCurrentRaceTime() : GameSession::NO_RACE_TIME;
  }
  void StartCountdown(double timestamp) override {
    if (GameSession::HasInstance()) GameSession::Instance()->StartCountdown(timestamp);
  }
  void DisconnectRoom() override {
    if (RaceRoom::Current()) RaceRoom::Current()->Disconnect();
  }
  void ClearActiveSession() override {
    if (SessionManager::HasInstance()) SessionManager::Instance()->Reset();
    // The registry outlives the race scene: a reload under a pause would leave the next race's
    // pause button without effect.
    PauseHUD::ClearPauseSources();
  }
};

}  // namespace

void PlugStartUpSeams(ConsentServices* consent) {
  auto seams = GlobalData::CreatePersistentObject("StartUpSeams");
  StartUpSeams::PlugConsent(seams->Add<ConsentSteps>());
  StartUpSeams::PlugTrackingPermission(seams->Add<TrackingQuestion>());
  // PreloadManager gets the address of a member of consent, so consent must outlive that plug;
  // without consent it gets null.
  PreloadManager::PlugUrlOpener(consent ? &consent->browser : nullptr);
  SessionManager::PlugReload([] { SessionHelpers::ReloadGame(); });
  // The manager sits on its own persistent object and is made only when missing, so a repeated
  // call after a reload keeps the one that exists.
  if (!SessionManager::HasInstance()) GlobalData::CreatePersistentObject("SessionManager")->Add<SessionManager>();
  StartUpSeams::PlugRaceSession(seams->Add<RaceSessionSeam>());
}

}  // namespace dravik
