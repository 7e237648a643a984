/*
 * Both ways of making the data, from a locked car state or from one uniform stat, end in Build,
 * which derives the scaled fields from five stat values. Build reads base and hiddenStats, so both
 * have to be filled before it runs. A stat of 500 leaves a base value as it is, and the range
 * given with each field sets how far the stat can move it.
 */
#include "simulation/car/car_data.h"

#include <algorithm>

namespace dravik {

float CarData::GetStatMultiplierInRange(float value, float range) {
  return std::max(0.0f, 1 - range + value / 1000 * 2 * range);
}

CarData::CarData(const DataBaseGameplayValues& baseValues, const LockedCarState& state)
    : hiddenStats(state.HiddenStats()), base(baseValues) {
  auto stat = [&](StatId id) { return static_cast<float>(state.GetFullStatValue(id)); };
  Build(stat(StatId::Engine), stat(StatId::Nitro), stat(StatId::Handling), stat(StatId::Traction), state.StatAverage());
}

// With all stats equal the balance in Build comes to 500 whatever the stat is, so the fields
// scaled by balance stay at their nominal size.
CarData CarData::Uniform(const DataBaseGameplayValues& baseValues, float stat, DataCarStats::Hidden hidden) {
  CarData data;
  data.hiddenStats = hidden;
  data.base = baseValues;
  data.Build(stat, stat, stat, stat, stat);
  return data;
}

void CarData::Build(float engine, float nitro, float handling, float traction, float average) {
  // Balance measures traction against the mean of the other three stats, halved and centred on
  // 500: traction 600 with the others at 500 gives 550. A negative range below turns the effect
  // round, so at 550 the mud damping factor is 1.55 - 0.605 = 0.945.
  float balance = (traction - (engine + nitro + handling) / 3) * 0.5f + 500;
  const auto S = GetStatMultiplierInRange;
  const auto& b = base;

  maxSpeed = b.MaxSpeed() * S(average, 0.3f);
  maxSpeedSq = maxSpeed * maxSpeed;
  acceleration = b.Acceleration() * S(engine, 0.1f);
  downForce = b.Downforce() * S(handling, 0.1f);
  sidewaysSuppressDrift = b.SidewaysSuppressDrift() * S(balance, -0.01f);
  sidewaysSuppress = b.SidewaysSuppress() * S(balance, -0.04f);
  driftCornerDrag = b.DriftCornerDrag() * S(average, 0.1f);
  mudDamping = b.MudDamping() * S(balance, -0.55f);
  steering = b.Steering() * hiddenStats.steering * S((handling + traction) / 2, 0.25f);
  minLandingBoost = b.Downforce() * 0.5f * S(handling, 0.1f);
  maxLandingBoost = minLandingBoost * 1.5f;
  maxNitro = b.MaxNitro() * S(nitro, 0.25f);
  nitroActivationLimit = 1;
  boostModifier = b.BoostModifier() * S(nitro, 0.1f);
  minigameBoostModifier = b.BoostModifier() * 0.5f * S(balance, 0.25f);
  nitroForce = b.NitroModifier() * S(nitro, 0.1f);
  nitroGainLanding = b.NitroGainLanding() * S(nitro, 0.1f);
  nitroGainDrift = S(nitro, 0.1f);
}

}  // namespace dravik
