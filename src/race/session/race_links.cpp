/*
 * Answers questions from the simulation and the visuals by reading the current game session afresh
 * on each call, and passes their requests on to sound, HUD hints and analytics. Nothing about the
 * session is cached, so with no session the queries fall back to neutral answers such as None,
 * false or no position. Touches come in from RaceControls in pixels and go out to the registered
 * track listeners as fractions of the screen. The finger state and the shown hint are kept here
 * because other layers ask for them later.
 */
#include "race/session/race_links.h"

#include <algorithm>

#include "audio/audio_system.h"
#include "audio/ui_sounds.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "race/session/game_session.h"
#include "race/session/race_analytics.h"
#include "race/session/race_seams.h"
#include "race/session/session_manager.h"
#include "toolbox/core/logs.h"

namespace dravik {

namespace {

Ref<GameSession> Session() { return GameSession::HasInstance() ? GameSession::Instance() : Ref<GameSession>(); }

// The pointer is borrowed from the session: use it within the call and do not store it. It is null
// both without a session and while the session has no parameters.
SessionParams* Params() {
  auto session = Session();
  return session && session->Params() ? session->Params().get() : nullptr;
}

}  // namespace

void RaceLinks::Awake() {
  RaceHost::SetCurrent(this);
  VisualRaceContext::SetCurrent(this);
  RaceControls::Register(this);
}

void RaceLinks::OnDestroy() {
  // Unplugs only itself. If another component has already taken the slot, clearing it here would
  // leave that one disconnected.
  if (RaceHost::Current() == this) RaceHost::SetCurrent(nullptr);
  if (VisualRaceContext::Current() == this) VisualRaceContext::SetCurrent(nullptr);
  RaceControls::Unregister(this);
}

RacePhase RaceLinks::Phase() const {
  auto session = Session();
  if (!session) return RacePhase::None;
  using S = GameSession::State;
  switch (session->SessionState()) {
    case S::WaitToStart: return RacePhase::WaitToStart;
    case S::Countdown: return RacePhase::Countdown;
    case S::Race: return RacePhase::Race;
    // The simulation sees one finished phase, whether or not the result screen is up. RaceState
    // below differs: there ResultScreen falls to Other.
    case S::RaceFinished:
    case S::ResultScreen: return RacePhase::Finished;
    default: return RacePhase::None;
  }
}

bool RaceLinks::IsPaused() const {
  auto* pause = RacePause::Current();
  return pause && pause->GamePaused();
}

bool RaceLinks::ShortTracks() const { return HasFeature(RaceFeature::ShortTrack); }

bool RaceLinks::HasFeature(RaceFeature feature) const {
  auto* params = Params();
  return params && params->HasFeature(feature);
}

void RaceLinks::ClearFeature(RaceFeature feature) {
  // Changes the running session's own flags, so HasFeature reports the feature as off from the
  // next call on.
  if (auto* params = Params()) params->FeatureFlags().SetBits(false, {feature});
}

void RaceLinks::PlaySound(RaceSound sound) {
  switch (sound) {
    case RaceSound::CollectNitro: UISounds::Play(AudioEnum::CollectNitro); break;
    case RaceSound::TutorialSlowdown: UISounds::Play(AudioEnum::TutorialSlowdown); break;
    case RaceSound::TutorialContinue: UISounds::Play(AudioEnum::TutorialContinue); break;
    case RaceSound::Checkpoint: UISounds::Play(AudioEnum::Checkpoint); break;
    case RaceSound::Finishline: UISounds::Play(AudioEnum::Finishline); break;
  }
}

void RaceLinks::SetSlowMotionMix(bool slowed, float seconds) {
  AudioSystem::TransitionToMixerSnapshot(slowed ? MixerSnapshots::TUTORIAL_SLOWDOWN : MixerSnapshots::RaceSnapshot(), seconds);
}

void RaceLinks::ShowFingerHint(FingerHint hint) {
  // Remembered even when no hints part is plugged, so ShownFingerHint answers with the last hint
  // asked for, not with what is on screen.
  shownHint = hint;
  if (auto* hints = RaceHints::Current()) hints->ShowFingerHint(static_cast<int>(hint));
}
void RaceLinks::MarkFingerHintCorrect() {
  if (auto* hints = RaceHints::Current()) hints->MarkFingerHintCorrect();
}
void RaceLinks::HideFingerHint() {
  shownHint = FingerHint::None;
  if (auto* hints = RaceHints::Current()) hints->HideFingerHint();
}
void RaceLinks::SetFastFade(bool fast) {
  if (auto* hints = RaceHints::Current()) hints->SetFastFade(fast);
}
void RaceLinks::RefreshHudVisibility() {
  if (auto* hints = RaceHints::Current()) hints->RefreshHudVisibility();
}
void RaceLinks::HideFeedbackMessages() {
  if (auto* hints = RaceHints::Current()) hints->HideFeedbackMessages();
}

void RaceLinks::ReportFeatureUnlocked(RaceFeature feature) {
  AnalyticsHit::RaceFeatureUnlocked(std::string(RaceFeatureName(feature)));
  Log::Info(Logs::RACE, "tutorial lesson passed: {} lifted", RaceFeatureName(feature));
}

void RaceLinks::AddTouchListener(TouchListener* listener) {
  // A listener added twice is kept once, so it hears each touch once and a single removal is
  // enough.
  if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) listeners.push_back(listener);
}

void RaceLinks::RemoveTouchListener(TouchListener* listener) { std::erase(listeners, listener); }

VisualRaceContext::State RaceLinks::RaceState() const {
  auto session = Session();
  if (!session) return State::Other;
  switch (session->SessionState()) {
    case GameSession::State::Countdown: return State::Countdown;
    case GameSession::State::Race: return State::Race;
    case GameSession::State::RaceFinished: return State::RaceFinished;
    default: return State::Other;
  }
}

static std::optional<Vec3> LocalCarOf(const GameSession& session) {
  // Until everything has loaded there is no position, even if the local player already exists.
  if (!session.AllLoaded()) return std::nullopt;
  auto local = session.LocalPlayer();
  if (!local || !local->Logic()) return std::nullopt;
  return local->Logic()->Owner().Position();
}

std::optional<Vec3> RaceLinks::LocalCarPosition() const {
  auto session = Session();
  return session ? LocalCarOf(*session) : std::nullopt;
}

// Pixels become fractions of the screen: on a 1000 by 500 screen, (250, 250) gives (0.25, 0.5). An
// axis with no size yields 0 instead of a division by zero.
Vec2 RaceLinks::Share(Vec2 pixels) {
  Vec2 screen = Vec2(Input::Get().ScreenSize());
  return {screen.x > 0 ? pixels.x / screen.x : 0, screen.y > 0 ? pixels.y / screen.y : 0};
}

// A listener may leave while it is told: each call walks a copy.
void RaceLinks::OnTouchDown(Vec2 point) {
  fingerDown = true;
  for (auto* l : std::vector(listeners)) l->OnTouchDown(Share(point));
}
void RaceLinks::OnTouchHeld(Vec2 point, Vec2 delta) {
  // The delta is scaled like the point, so a drag across half the width reads 0.5 on any screen.
  for (auto* l : std::vector(listeners)) l->OnTouchHeld(Share(point), Share(delta));
}
void RaceLinks::OnTouchUp(Vec2 point) {
  fingerDown = false;
  for (auto* l : std::vector(listeners)) l->OnTouchUp(Share(point));
}
void RaceLinks::OnSwipe(Vec2 point, int direction) {
  // The direction is not scaled by the screen; it travels as the x part of a vector, so -1 arrives
  // as (-1, 0).
  for (auto* l : std::vector(listeners)) l->OnSwipe(Share(point), Vec2(static_cast<float>(direction), 0));
}

}  // namespace dravik
