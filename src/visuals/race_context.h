// What the visible racers need of the race they are in: its state, the start game's throttle and gauge,
// and where the local player's car is. The race plugs one in; menus and development scenes without a
// race leave it empty, and the engines then stay silent.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace dravik {

class VisualRaceContext {
 public:
  enum class State { Other = 0, Countdown = 4, Race = 5, RaceFinished = 6 };
  virtual ~VisualRaceContext() = default;

  virtual State RaceState() const = 0;
  // Whether the player holds a finger down in the start game.
  virtual bool ThrottleEngaged() const = 0;
  // The start game's gauge: the local player's rpm as 0 (idle) .. 1 (red line).
  virtual void ReportNormalizedRpm(float value) = 0;
  // The local player's car, once the race has loaded all racers.
  virtual std::optional<Vec3> LocalCarPosition() const = 0;

  static VisualRaceContext* Current() { return current; }
  static void SetCurrent(VisualRaceContext* context) { current = context; }

 private:
  static inline VisualRaceContext* current = nullptr;
};

}  // namespace dravik
