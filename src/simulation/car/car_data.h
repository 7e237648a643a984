// A racer's handling values: the served base gameplay values scaled by the car's stats. Built once
// when the racer's car is ready and read by the simulation for the whole race.
#pragma once

#include "data/identity/locked_car_state.h"
#include "data/static/car_config.h"
#include "data/static/gameplay_values.h"

namespace dravik {

class CarData {
 public:
  CarData() = default;
  CarData(const DataBaseGameplayValues& baseValues, const LockedCarState& lockedCarState);

  // Every stat at one value (500 is the nominal car), with these hidden stats.
  static CarData Uniform(const DataBaseGameplayValues& baseValues, float stat, DataCarStats::Hidden hidden);

  // max(0, 1 − range + value / 1000 × 2 × range): 500 gives 1, 0 gives 1 − range, 1000 gives 1 + range.
  static float GetStatMultiplierInRange(float value, float range);

  // MaxSpeed is an acceleration scale and Acceleration a blend rate, as the throttle uses them.
  float maxSpeed = 0, maxSpeedSq = 0, acceleration = 0, downForce = 0, sidewaysSuppressDrift = 0,
        sidewaysSuppress = 0, driftCornerDrag = 0, mudDamping = 0, steering = 0, minLandingBoost = 0,
        maxLandingBoost = 0, maxNitro = 0, nitroActivationLimit = 1, boostModifier = 0, minigameBoostModifier = 0,
        nitroForce = 0, nitroGainLanding = 0, nitroGainDrift = 0;
  DataCarStats::Hidden hiddenStats;
  DataBaseGameplayValues base;

 private:
  void Build(float engine, float nitro, float handling, float traction, float average);
};

}  // namespace dravik
