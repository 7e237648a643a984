// What a car asks of the race it runs in: whether a session is on, its feature locks, race time and
// laps, the other racers, the finish, parking spots and the local player's screen fade. The race
// session implements it; without one a car drives but takes no nitro or boosts.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "data/enums/mission_parameter.h"
#include "engine/core/ref.h"
#include "simulation/race_host.h"

namespace dravik {

class CarLogic;
class PlayerDetails;

// A finishing car's parking place; the car moves it through its states.
struct ParkingSpot {
  enum class State { Breaking = 0, Approach = 1, Parking = 2, Parked = 3 };
  Vec3 position{0};
  Quat rotation{IDENTITY};
  Vec3 approach{0};  // a point in front of the spot
  State state = State::Breaking;
};

class CarRace {
 public:
  virtual ~CarRace() = default;

  virtual bool IsSessionActive() const { return true; }
  // Whether the session's switch for this feature is set (its "...Off" flag locks the control).
  virtual bool IsFeatureLocked(RaceFeature) const { return false; }
  virtual float RaceTime() const = 0;
  virtual int RequiredLaps() const { return 1; }
  virtual bool IsFirstTimeTutorial() const { return false; }
  virtual bool IsQualifier() const { return false; }
  virtual bool AllRacersLoaded() const { return true; }
  // Every racer's car, for bots choosing whom to watch.
  virtual std::vector<Ref<CarLogic>> Racers() const { return {}; }
  virtual void OnCrossedFinishLine(const PlayerDetails&) {}
  // A racer passed a checkpoint (0 the first of the track's), for the split times.
  virtual void OnCheckpointReached(const PlayerDetails&, int /*checkpointIndex*/) {}
  virtual std::shared_ptr<ParkingSpot> ReserveParkingSpot() { return nullptr; }
  // The local player's screen, 0 clear to 1 black, for a race that has no fade of its own.
  virtual void SetScreenFade(float /*black*/) {}
  // Runs the local player's respawn behind the race's own fade: to black in `seconds`, `atBlack`
  // there, back in `seconds` once `ready` holds (asked each frame), `onReturn` as it begins. False
  // when the race has no such fade; the car then fades through SetScreenFade.
  virtual bool FadeForRespawn(float /*seconds*/, std::function<void()> /*atBlack*/, std::function<bool()> /*ready*/,
                              std::function<void()> /*onReturn*/) {
    return false;
  }
  // The local player's car came back from a respawn (a fall, a kill volume, a lethal stretch, stuck).
  virtual void OnCrashed() {}
  // The local player's car drove into a kill volume.
  virtual void OnPlayerKilled() {}
  // The local player's car hit an obstacle hard: the race's feedback (a shake, a buzz) answers it and
  // keeps its own rate.
  virtual void OnObstacleHit() {}
  // The local player's feats and misses, which the race's skill feedback grades: a landing boost of
  // gain 0 .. 1, a track boost taken or passed, a drift swiped against the corner (its direction,
  // Left +1, Right −1), and the finish line crossed.
  virtual void OnLandingBoost(float /*gain*/) {}
  virtual void OnBoostTriggered() {}
  virtual void OnBoostFailed() {}
  virtual void OnDriftFailed(int /*direction*/) {}
  // Every drift swiped against the corner, before the corner decides whether to grade it: the
  // tutorial counts them to offer inverted drift controls.
  virtual void OnWrongDriftSwipe() {}
  virtual void OnPlayerFinished() {}
  // One more of a mission counter for the local player (nitro fired or picked up, a trick landed).
  virtual void RecordMissionParameter(MissionParameter) {}
  // The local player crawled through a mud pit without nitro; once per pit.
  virtual void OnMudpitCrawled() {}
  // The race camera holds still on the car while it is placed (true), then follows it again.
  virtual void SetRespawnView(bool /*holding*/) {}
  // The local player's car changed its figures (a development override): the race HUD binds to it anew.
  virtual void RebindHud(Ref<CarLogic> /*car*/) {}
};

}  // namespace dravik
