/*
 * Keeps the HUD in step with the race: Update compares the race's state with the last one seen
 * and, on a change, works out again which parts show. The rule itself is a static function of
 * state, mode and nitro switch, so it needs no HUD object. Calls for the nitro meter, split times
 * and finger go on to those parts and are dropped when the HUD or the part is absent.
 */
#include "race/hud/gameplay_ui_root.h"

#include "audio/music_player.h"
#include "race/hud/hud_part.h"
#include "simulation/car/car_logic.h"

namespace dravik {

GameplayUIRoot::Visibility GameplayUIRoot::VisibilityFor(HudRace::State state, std::optional<GameMode> mode, bool nitroOff) {
  using S = HudRace::State;
  // The parts start hidden, so a state not named below, such as RaceFinished, hides all three. An
  // empty mode never equals FTUE and so counts as an ordinary race: WaitToStart then shows the
  // pause button, while the tutorial holds it back until Countdown.
  Visibility v;
  bool running = state == S::Countdown || state == S::Race;
  // The tutorial shows the pause button from the countdown on; other races from the first loading state.
  v.pause = mode == GameMode::FTUE ? running : running || state == S::WaitLoading || state == S::WaitStartQuery || state == S::WaitToStart;
  v.nitro = state == S::Race && !nitroOff;
  v.stats = running;
  return v;
}

FtueFingerUI::FingerMode GameplayUIRoot::FingerModeFor(FingerHint hint) {
  using M = FtueFingerUI::FingerMode;
  switch (hint) {
    case FingerHint::None: return M::Hidden;
    case FingerHint::Down:
    case FingerHint::Hold: return M::Down;
    case FingerHint::Up: return M::Up;
    case FingerHint::Tap: return M::Tap;
    case FingerHint::SwipeLeft: return M::Swipe;
    case FingerHint::SwipeRight: return M::SwipeRight;
    case FingerHint::DoubleTap: return M::DoubleTap;
  }
  return M::Hidden;
}

void GameplayUIRoot::Initialize(Ref<CarLogic> target) {
  if (HasInstance() && Instance()->nitroMeter) Instance()->nitroMeter->Initialize(target);
}

void GameplayUIRoot::RecordSplitTime(int32_t checkpointIndex, const PlayerDetails& racer, float raceTime) {
  if (!HasInstance()) return;
  if (auto split = Instance()->SplitTimes()) split->RecordTime(checkpointIndex, racer, raceTime);
}

void GameplayUIRoot::OnStateChanged(HudRace::State state) {
  sessionState = state;
  RefreshVisibility();
}

void GameplayUIRoot::Update() {
  auto* race = HudRace::Current();
  // With no current race the last state stays, and with it what is shown.
  if (race && race->SessionState() != sessionState) OnStateChanged(race->SessionState());
}

void GameplayUIRoot::RefreshVisibility() {
  auto* race = HudRace::Current();
  auto mode = race ? race->ActiveMode() : std::nullopt;
  bool nitroOff = race && mode && race->HasFeature(RaceFeature::NitroOff);
  auto v = VisibilityFor(sessionState, mode, nitroOff);
  if (pauseHud) ShowHudPart(*pauseHud, v.pause);
  if (nitroMeter) ShowHudPart(*nitroMeter, v.nitro);
  // The readings never take touches.
  if (statsHud) statsHud->SetVisibility(v.stats);
}

void GameplayUIRoot::PlayMusic(bool paused) { StartTask(task_PlayMusic(paused)); }

Task GameplayUIRoot::task_PlayMusic(bool paused) {
  co_await Until([] { return MusicPlayer::Initialized(); });
  if (!MusicPlayer::HasInstance()) co_return;
  MusicPlayer::Instance()->Stop();
  co_await Seconds{1};
  if (paused) MusicPlayer::Pause();
  // The wait suspended this task for a second, in which the player may have gone, so it is looked
  // up again.
  if (!MusicPlayer::HasInstance()) co_return;
  auto* race = HudRace::Current();
  // The mode is read after the waits, so the playlist follows the race that is current by then.
  bool tutorial = race && race->ActiveMode() == GameMode::FTUE;
  MusicPlayer::Instance()->SetStateAndPlayNext(tutorial ? MusicPlayer::Playlist::FTUE : MusicPlayer::Playlist::Race);
}

void GameplayUIRoot::SetFingerMode(FtueFingerUI::FingerMode mode) {
  if (fingerUI) fingerUI->Show(mode);
}
void GameplayUIRoot::SetCorrect(bool value) {
  if (fingerUI) fingerUI->SetCorrect(value);
}
void GameplayUIRoot::SetFastFade(bool value) {
  if (fingerUI) fingerUI->SetFastFade(value);
}

}  // namespace dravik
