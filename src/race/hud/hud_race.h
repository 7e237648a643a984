// What the in-race HUD reads of the race it shows: the session's state and clock, its game mode and
// feature switches, the racers, and the one thing it asks of it (leaving the race from the pause
// menu). The game session plugs one in while it runs; a development scene plugs in its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/enums/game_mode.h"
#include "engine/core/ref.h"
#include "simulation/race_host.h"

namespace dravik {

class CarLogic;

class HudRace {
 public:
  // The game session's states, in race order (later states compare greater).
  enum class State : int32_t {
    Undefined = 0,
    WaitLoading = 1,
    WaitStartQuery = 2,
    WaitToStart = 3,
    Countdown = 4,
    Race = 5,
    RaceFinished = 6,
    ResultScreen = 7,
  };

  virtual ~HudRace() {
    if (current == this) current = nullptr;
  }
  // The race that runs now, or null.
  static HudRace* Current() { return current; }
  static void SetCurrent(HudRace* race) { current = race; }

  virtual State SessionState() const = 0;
  // Seconds since the launch, negative in the countdown.
  virtual float RaceTime() const = 0;
  // The active session's game mode; none when no session is active.
  virtual std::optional<GameMode> ActiveMode() const = 0;
  virtual bool HasFeature(RaceFeature feature) const = 0;
  // Every racer's car, the local player's among them.
  virtual std::vector<Ref<CarLogic>> Racers() const = 0;
  virtual Ref<CarLogic> LocalCar() const = 0;
  // Racers the session was set up for; 0 without session parameters.
  virtual int32_t PlayerCount() const = 0;
  virtual std::string TrackId() const { return {}; }
  // The track's checkpoints, for the split times.
  virtual int32_t CheckpointCount() const = 0;
  // The start game's launch value, for the session's mission data.
  virtual void AddMinigameResult(float /*result*/) {}
  // Leaves the race for the menu (the pause menu's quit).
  virtual void AbortSession() = 0;

 private:
  static inline HudRace* current = nullptr;
};

}  // namespace dravik
