/*
 * Carries calls both ways between the game session and the race HUD. In Awake the component puts
 * itself into six static slots, through which either side reaches it, and OnDestroy takes it out
 * again. Questions from the HUD are answered afresh from GameSession or the session parameters,
 * and orders from the session go on to the UI root, the start game, the intro or the pause HUD.
 * When the target does not exist, a query gives an empty or zero value and an order is dropped, so
 * neither side has to wait for the other to be built.
 */
#include "race/hud/session_hud.h"

#include <algorithm>

#include "race/hud/gameplay_ui_root.h"
#include "race/hud/race_intro.h"
#include "race/hud/start_minigame.h"
#include "race/hud/track_intro.h"
#include "race/session/game_session.h"
#include "race/session/gameplay_scene.h"
#include "race/session/player_session.h"
#include "race/session/session_manager.h"
#include "simulation/track/start_grid.h"
#include "simulation/track/track_root.h"

namespace dravik {

// Compares two states by number, so renumbering either of them on one side alone stops the build.
static_assert(static_cast<int>(GameSession::State::Countdown) == static_cast<int>(HudRace::State::Countdown) &&
                  static_cast<int>(GameSession::State::ResultScreen) == static_cast<int>(HudRace::State::ResultScreen),
              "the HUD reads the session's states by number");

namespace {

// Null without a session manager or without parameters. The pointer is only borrowed: callers use
// it at once and do not keep it.
const SessionParams* ActiveParams() {
  if (!SessionManager::HasInstance()) return nullptr;
  return SessionManager::Instance()->SessionParameters().get();
}

// Clears the slot only while it still holds this object. If another SessionHud has already plugged
// itself in, destroying the old one must not unplug the new one.
template <class Seam>
void Unplug(Seam* self) {
  if (Seam::Current() == self) Seam::SetCurrent(nullptr);
}

}  // namespace

void SessionHud::AddToRaceScenes() {
  // This only registers the builder; the body runs when a gameplay scene adds its parts, with that
  // scene's context.
  GameplayScene::AddPart([](const GameplayScene::Context& context) {
    auto hud = GameplayUIRoot::Create(context.landscape);
    auto game = Object::Create("StartGame", context.root)->Add<StartMinigameController>();
    // The UI root is created before the start game because it owns the gauge that the controller
    // needs here.
    game->rpmGauge = hud->Gauge();
    Object::Create("SessionHud", context.root)->Add<SessionHud>();
    // The intro's camera paths and the name banner, laid along the track the scene has built.
    auto* params = ActiveParams();
    BuildLevelName(params ? params->trackInfo.trackId : std::string(), context.landscape);
    // The camera paths need both the track and the grid's position. If either is absent, the scene
    // goes without them.
    if (TrackRoot::HasInstance() && StartingGridConfig::HasInstance())
      BuildTrackIntro(context.root, *TrackRoot::Instance(), StartingGridConfig::Instance()->Owner().Position());
  });
}

// Takes each slot without looking at who held it, so the latest SessionHud to wake is the one in
// use.
void SessionHud::Awake() {
  RaceHints::SetCurrent(this);
  HudRace::SetCurrent(this);
  RaceHud::SetCurrent(this);
  RaceStartGame::SetCurrent(this);
  RaceIntro::SetCurrent(this);
  RacePause::SetCurrent(this);
}

void SessionHud::OnDestroy() {
  if (HudRace::Current() == this) HudRace::SetCurrent(nullptr);
  Unplug<RaceHud>(this);
  Unplug<RaceStartGame>(this);
  Unplug<RaceIntro>(this);
  Unplug<RacePause>(this);
  Unplug<RaceHints>(this);
}

// The nitro meter takes the local car once the session has made it.
void SessionHud::Update() {
  // Tried on each update until both the UI root and the local car exist, then never again for this
  // object.
  if (nitroBound || !GameplayUIRoot::HasInstance()) return;
  if (auto car = LocalCar()) {
    GameplayUIRoot::Initialize(car);
    nitroBound = true;
  }
}

HudRace::State SessionHud::SessionState() const {
  return GameSession::HasInstance() ? GameSession::Instance()->SessionState() : State::Undefined;
}

float SessionHud::RaceTime() const {
  return GameSession::HasInstance() ? GameSession::Instance()->GetCurrentRaceTime() : 0;
}

std::optional<GameMode> SessionHud::ActiveMode() const {
  auto* params = ActiveParams();
  return params ? std::optional<GameMode>(params->gameMode) : std::nullopt;
}

bool SessionHud::HasFeature(RaceFeature feature) const {
  auto* params = ActiveParams();
  return params && params->HasFeature(feature);
}

// Players whose car is not there yet are left out, so the list can be shorter than PlayerCount,
// which comes from the session parameters.
std::vector<Ref<CarLogic>> SessionHud::Racers() const {
  std::vector<Ref<CarLogic>> cars;
  if (!GameSession::HasInstance()) return cars;
  for (const auto& root : GameSession::Instance()->PlayerDatas())
    if (root && root->Logic()) cars.push_back(root->Logic());
  return cars;
}

Ref<CarLogic> SessionHud::LocalCar() const {
  if (!GameSession::HasInstance()) return {};
  auto root = GameSession::Instance()->LocalPlayer();
  return root ? root->Logic() : Ref<CarLogic>();
}

int32_t SessionHud::PlayerCount() const {
  auto* params = ActiveParams();
  return params ? params->playerCount : 0;
}

std::string SessionHud::TrackId() const {
  auto* params = ActiveParams();
  return params ? params->trackInfo.trackId : std::string();
}

// Counted from the local car's track, so it is 0 until that car has one. Read too early, the 0
// does not mean a track without checkpoints.
int32_t SessionHud::CheckpointCount() const {
  auto car = LocalCar();
  if (!car || !car->Track()) return 0;
  auto features = car->Track()->Features();
  return static_cast<int32_t>(std::count_if(features.begin(), features.end(), [](const CarTrack::Feature& f) {
    return f.kind == CarTrack::Feature::Kind::Checkpoint;
  }));
}

// The way back for the start game's score: RpmGauge::StartMinigameEnded calls it through
// HudRace::Current.
void SessionHud::AddMinigameResult(float result) {
  if (GameSession::HasInstance()) GameSession::Instance()->AddMinigameResult(result);
}

void SessionHud::AbortSession() {
  if (SessionManager::HasInstance()) SessionManager::Instance()->AbortSession();
}

void SessionHud::PlayMusic(bool paused) {
  if (GameplayUIRoot::HasInstance()) GameplayUIRoot::Instance()->PlayMusic(paused);
}

namespace {
// Runs f at once or not at all and never stores it, which is why the lambdas below may capture
// their arguments by reference.
template <class F>
void WithLoading(F f) {
  if (!GameplayUIRoot::HasInstance()) return;
  if (auto loading = GameplayUIRoot::Instance()->Loading()) f(*loading);
}
}  // namespace

void SessionHud::SetLoadingStart(int32_t maxPlayers, bool multiplayer) {
  WithLoading([&](LoadingHUD& l) { l.SetLoadingStart(maxPlayers, multiplayer); });
}
void SessionHud::SetLoadingPlayers(int32_t ready) {
  WithLoading([&](LoadingHUD& l) { l.SetLoadingPlayers(ready); });
}
void SessionHud::SetLoadingWaiting() {
  WithLoading([](LoadingHUD& l) { l.SetLoadingWaiting(); });
}
void SessionHud::SetReadyPlayers(int32_t ready) {
  WithLoading([&](LoadingHUD& l) { l.SetReadyPlayers(ready); });
}
void SessionHud::SetWaiting(bool allowTapToStart) {
  WithLoading([&](LoadingHUD& l) {
    // The tap area lies over the race, so its tap is the start tap.
    l.onTapToStart = [] { PlayerSession::StartOnTap(); };
    // Comes after the tap handler is set, so the panel does not start waiting with no handler in
    // place.
    l.SetWaiting(allowTapToStart);
  });
}
void SessionHud::SetHidden() {
  WithLoading([](LoadingHUD& l) { l.SetHidden(); });
}

void SessionHud::BeginMinigame(float timeToLaunch, float duration, const SessionParams& params) {
  if (StartMinigameController::HasInstance())
    StartMinigameController::Instance()->BeginMinigame(timeToLaunch, duration, params.HasFeature(RaceFeature::MinigameTutorial));
}
void SessionHud::EndMinigame() {
  if (StartMinigameController::HasInstance()) StartMinigameController::Instance()->EndMinigame(false);
}
// A static read, so unlike the two calls above it needs no check for a controller.
float SessionHud::FinalResult() const { return StartMinigameController::FinalResult(); }

void SessionHud::ShowEnvironment() {
  if (RaceIntroRoot::HasInstance())
    RaceIntroRoot::Instance()->ShowPath(RaceIntroPath::Type::Environment, RaceIntroPath::Transition::Instant,
                                        RaceIntroRoot::PathEndMode::FadeNext, true);
}
void SessionHud::ShowCars() {
  if (RaceIntroRoot::HasInstance())
    RaceIntroRoot::Instance()->ShowPath(RaceIntroPath::Type::Cars, RaceIntroPath::Transition::Instant,
                                        RaceIntroRoot::PathEndMode::FadeNext, true);
}
// Passes no onTransitionDone callback, so the session is not told when the transition is over.
void SessionHud::StopIntro() {
  if (RaceIntroRoot::HasInstance()) RaceIntroRoot::Instance()->StopIntro();
}

// The hint comes in as a plain number and is cast without a range check, so callers must pass a
// value of FingerHint.
void SessionHud::ShowFingerHint(int hint) {
  if (GameplayUIRoot::HasInstance())
    GameplayUIRoot::Instance()->SetFingerMode(GameplayUIRoot::FingerModeFor(static_cast<FingerHint>(hint)));
}
void SessionHud::MarkFingerHintCorrect() {
  if (GameplayUIRoot::HasInstance()) GameplayUIRoot::Instance()->SetCorrect(true);
}
void SessionHud::HideFingerHint() {
  if (GameplayUIRoot::HasInstance()) GameplayUIRoot::Instance()->SetFingerMode(FtueFingerUI::FingerMode::Hidden);
}
void SessionHud::SetFastFade(bool fast) {
  if (GameplayUIRoot::HasInstance()) GameplayUIRoot::Instance()->SetFastFade(fast);
}
// Sends the current state again although it has not changed, so that the UI root works out its
// visibility anew. Without a session it sends Undefined.
void SessionHud::RefreshHudVisibility() {
  if (GameplayUIRoot::HasInstance()) GameplayUIRoot::Instance()->OnStateChanged(SessionState());
}
void SessionHud::HideFeedbackMessages() {
  if (auto* feedback = RaceFeedback::Current()) feedback->HideMessages();
}

// The pause state is kept by PauseHUD alone; no copy is held here that could get out of step.
void SessionHud::PauseGame(bool pause, const std::string& source) { PauseHUD::PauseGame(pause, source); }
bool SessionHud::GamePaused() const { return PauseHUD::GamePaused(); }

}  // namespace dravik
