// An opponent driven on this device. With a recorded race it replays that racer's lanes, drifts,
// boosts and nitro by spline position and adjusts only its throttle to match, overtake or hold back
// against the human it watches; without one (or with a recording that lacks lanes or flags) it drifts
// every corner and fires nitro when no corner lies ahead. Both steer aside after bumping the player.
#pragma once

#include <optional>

#include "engine/core/math.h"
#include "simulation/car/car_logic.h"
#include "simulation/car/shared_car_logic.h"

namespace dravik {

class BotCarLogic : public CarLogic {
 public:
  enum class Behavior { AI = 0, MatchTime = 1, Overtake = 2, Maintain = 3, ForcedLose = 4 };
  enum class Location { Undefined = 0, Front = 1, Behind = 2, Side = 3 };

  // A recorded race to replay and its finishing time; call before InitializeSimulation.
  void SetRecording(BotInputData inputs, float raceTime);

  float ThrottleGain() const override { return throttleGain.Value(); }
  Behavior CurrentBehavior() const { return behavior; }
  float LatestTimeOffset() const { return latestTimeOffset; }
  float PlayerDistance() const;
  Location PlayerLocation() const;
  bool FollowingPlayerLane() const { return laneCorrectTimer.has_value(); }

  // The first entry past the spline position, less one (never below 0), searching forward from
  // currentIndex + 1; the last index when none lies past it.
  template <class T>
  static int FindLatestIndex(int currentIndex, float splinePosition, const std::vector<SplineRelativeInput<T>>& list) {
    for (size_t i = static_cast<size_t>(std::max(currentIndex + 1, 0)); i < list.size(); ++i)
      if (list[i].splinePosition > splinePosition) return std::max(0, static_cast<int>(i) - 1);
    return static_cast<int>(list.size()) - 1;
  }

  void InitializeSimulation(Setup setup) override;
  void InitCopy(const CarLogic& other) override;
  void OnFinishLineCrossed() override;
  void FixedUpdate() override;

 protected:
  void OnLaunch() override;
  float GetLaunchBoostValue() const override { return inputData ? inputData->minigameResult : 0.5f; }

 private:
  // The bot's own inputs after the base step.
  void Drive();
  void UpdateTargetOpponent();
  void UpdateBehavior();
  void UpdateValuesFromData();
  void ShouldDrift();
  void ShouldBoost();
  void UpdateLaneAvoidance();
  bool HasReplay() const;

  std::optional<BotInputData> inputData;
  float raceTimeTarget = 0;
  int timeIndex = 0, laneIndex = 0, flagsIndex = 0;
  float startingLane = 0;
  Behavior behavior = Behavior::AI;
  float behaviorTimer = 0;
  float lastDistance = 0;
  ScrollingArray<float> playerDistanceDelta{20};
  Range throttleRange{0.9f, 1.1f};
  SmoothFloat throttleGain{1.5f, 1};
  float gainTarget = 1;
  CarRef opponentLogic;
  float opponentCheckTimer = 0, timeOffsetTimer = 0;
  std::optional<float> laneCorrectTimer;
  float laneCorrectDelayTimer = 0, laneCorrectSign = 1;
  float latestTimeOffset = 0;
};

}  // namespace dravik
