// The in-race HUD: one canvas over the race with the readings, the nitro meter, the pause button and
// menu, the countdown and finish banners, the loading panel, the start game's gauge and the tutorial's
// finger hint. It shows each part for the race's state (polled each frame), game mode and switches;
// a hidden part takes no touches. It also starts the race music and binds the nitro meter to the car.
#pragma once

#include "engine/core/task.h"
#include "race/hud/countdown_root.h"
#include "race/hud/finger_hint.h"
#include "race/hud/hud_race.h"
#include "race/hud/loading_hud.h"
#include "race/hud/nitro_meter.h"
#include "race/hud/pause_hud.h"
#include "race/hud/rpm_gauge.h"
#include "race/hud/stats_hud.h"
#include "simulation/input/race_controls.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class CarLogic;

class GameplayUIRoot final : public Singleton<GameplayUIRoot> {
 public:
  static constexpr int SORTING_ORDER = 20;
  // The development joystick, in canvas units.
  static constexpr float JOYSTICK_SIZE = 300, KNOB_SIZE = 110, BAR_HALF_WIDTH = 100, BAR_HEIGHT = 26;

  // Which parts show in a state, for a game mode (none: no active session) and the nitro switch.
  struct Visibility {
    bool pause = false, nitro = false, stats = false;
  };
  static Visibility VisibilityFor(HudRace::State state, std::optional<GameMode> mode, bool nitroOff);
  // The hint of a track's tutorial pause as the finger shows it.
  static FtueFingerUI::FingerMode FingerModeFor(FingerHint hint);

  // The HUD canvas with all its parts, laid out for portrait or landscape racing (the race passes
  // Settings::LandscapeRacing).
  static Ref<GameplayUIRoot> Create(bool landscape);

  // The joystick's ring, bars and knob on the canvas, hidden; the race's controls show it.
  static RaceControls::Joystick CreateJoystick(ui::Node canvas);
  // Binds the nitro meter to the local car, when the HUD exists.
  static void Initialize(Ref<CarLogic> target);
  // A racer passed a checkpoint: the split times, when the HUD exists.
  static void RecordSplitTime(int32_t checkpointIndex, const PlayerDetails& racer, float raceTime);
  void OnStateChanged(HudRace::State state);
  void PlayMusic(bool paused);
  void SetFingerMode(FtueFingerUI::FingerMode mode);
  void SetCorrect(bool value);
  void SetFastFade(bool value);

  Ref<SplitTimesHUD> SplitTimes() const { return statsHud ? statsHud->SplitTimes() : Ref<SplitTimesHUD>(); }
  Ref<LoadingHUD> Loading() const { return loadingHUD; }
  Ref<NitroMeterSimple> Nitro() const { return nitroMeter; }
  Ref<StatsHUD> Stats() const { return statsHud; }
  Ref<PauseHUD> Pause() const { return pauseHud; }
  Ref<CountdownRoot> Countdown() const { return countdownRoot; }
  Ref<FtueFingerUI> Finger() const { return fingerUI; }
  Ref<RpmGauge> Gauge() const { return rpmGauge; }

  void Start() override { RefreshVisibility(); }
  void Update() override;

 private:
  void RefreshVisibility();
  Task task_PlayMusic(bool paused);

  Ref<NitroMeterSimple> nitroMeter;
  Ref<StatsHUD> statsHud;
  Ref<CountdownRoot> countdownRoot;
  Ref<FinishRoot> finishRoot;
  Ref<PauseHUD> pauseHud;
  Ref<LoadingHUD> loadingHUD;
  Ref<FtueFingerUI> fingerUI;
  Ref<RpmGauge> rpmGauge;
  HudRace::State sessionState = HudRace::State::Undefined;
};

}  // namespace dravik
