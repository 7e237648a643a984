/*
 * Keeps an engine speed and a gear apart from the physics and feeds them to the engine sound, the
 * exhaust and the start gauge once per fixed step. The race state picks the path: in the countdown
 * the throttle input drives the revs, in the race they follow the car's latest packet, and after
 * the finish they run down. All three change rpm through one shared function, and the first two
 * then judge backfires by that change. Initialize has to come first, and an engine set up without
 * sound is not stepped.
 */
#include "visuals/car/engine_simulation.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_system.h"
#include "engine/core/time.h"
#include "visuals/car/chassis.h"
#include "visuals/car/exhaust_particles.h"

namespace dravik {

// Ratios fall towards the top gear. A count above 8 gets that many zeros, and zero or less an
// empty table.
std::vector<float> EngineSimulation::GearRatios(int count) {
  switch (count) {
    case 1: return {1};
    case 2: return {2, 1};
    case 3: return {2.0f, 1.5f, 1.0f};
    case 4: return {2.86f, 1.62f, 1.0f, 0.72f};
    case 5: return {4.23f, 2.52f, 1.66f, 1.22f, 1.0f};
    case 6: return {4.35f, 2.5f, 1.66f, 1.23f, 1.0f, 0.85f};
    case 7: return {4.5f, 2.5f, 1.66f, 1.23f, 1.0f, 0.9f, 0.8f};
    case 8: return {4.6f, 2.5f, 1.86f, 1.43f, 1.23f, 1.05f, 0.9f, 0.72f};
    default: return std::vector<float>(static_cast<size_t>(std::max(count, 0)), 0.0f);
  }
}

void EngineSimulation::InitGears() {
  auto ratios = GearRatios(totalGears);
  gears.assign(ratios.size(), {});
  float count = static_cast<float>(gears.size());
  for (size_t i = 0; i < gears.size(); ++i) {
    float n = static_cast<float>(i + 1);
    // With 6 gears, a maxspeed of 240 and a threshold of 0.75, the second entry gets a top speed
    // of 80 and a shift target of 2/6 * 0.75 * 240 = 60.
    gears[i] = {ratios[i], static_cast<int>(maxspeed / count * n),
                static_cast<int>(Clamp01(n / count) * Clamp01(gearShiftingThreshold) * maxspeed)};
  }
}

void EngineSimulation::Initialize(Ref<Chassis> c, bool player, bool withSound) {
  chassis = c;
  isPlayer = player;
  if (withSound) {
    EngineSoundSettings s;
    s.idleRpm = minEngineRPM;
    s.maxRpm = maxEngineRPM;
    // maxspeed is in km/h, while the sound takes metres per second.
    s.topSpeed = maxspeed / 3.6f;
    // The player's engine and the others' go to their own mixer groups, which the race snapshots set.
    auto group = player ? AudioSystem::EngineSoundMixerGroup() : AudioSystem::NonPlayerEnginesSoundMixerGroup();
    s.group = group.value_or(std::string(player ? mixer_group::PLAYER_ENGINE : mixer_group::OTHER_ENGINES));
    s.masterVolume = player ? 1.0f : 0.6f;
    engineSound = Owner().Add<EngineSound>(s);
    engineSound->SetRevLimiter(true, maxEngineRPM);
  }
  pitch = 1 + 0.13f * static_cast<float>(gear);
  if (engineSound) engineSound->SetPitchMultiplier(pitch);
  rpm = minEngineRPM;
  InitGears();
}

float EngineSimulation::RpmClimb() const {
  if (!engineSound) return RPM_CLIMB_RATE;
  return isStartMinigame || isAir ? 12000 : rpmclimb_rate_multiplier * RPM_CLIMB_RATE;
}

float EngineSimulation::RpmDown() const {
  if (!engineSound) return RPM_DROP_RATE;
  return isStartMinigame || isAir ? 4400 : 1980;
}

void EngineSimulation::StartEngine() {
  // FixedUpdate calls this on every step of the countdown and the race, so the flag lets the work
  // happen once. The finish clears it, and a later countdown starts the engine again.
  if (engineStarted) return;
  engineStarted = true;
  if (engineSound) engineSound->SetRevLimiter(false, maxEngineRPM);
  if (exhaust) exhaust->StartSystem();
}

void EngineSimulation::FixedUpdate() {
  auto* race = VisualRaceContext::Current();
  if (!chassis || !race || !engineSound) return;
  switch (race->RaceState()) {
    case VisualRaceContext::State::Countdown:
      StartEngine();
      SimulateStartMinigame(*race);
      break;
    case VisualRaceContext::State::Race:
      StartEngine();
      SimulateIngame();
      break;
    case VisualRaceContext::State::RaceFinished:
      // engineStarted is still set only on the first step after the finish, so the exhaust is told
      // to stop once.
      if (engineStarted && exhaust) exhaust->StopSystem(3.25f);
      engineStarted = false;
      UpdateRpmLoad(false, false);
      if (exhaust) exhaust->SetIdlePressure(idleParticlePressure);
      break;
    default: break;
  }
  // rpm may run up to 500 past maxEngineRPM, so the share is clamped before the curve and the
  // curve's result after it, which keeps the sound between idle and maximum.
  float t = Clamp01((rpm - minEngineRPM) / (maxEngineRPM - minEngineRPM));
  engineSound->SetRpm(minEngineRPM + (maxEngineRPM - minEngineRPM) * Clamp01(rpmResponse.Evaluate(t)));
  engineSound->SetThrottle(changingGear ? 0.0f : 1.0f);
  engineSound->SetShifting(changingGear);
  engineSound->SetSpeed(glm::length(chassis->LatestData().common.physicsVelocity));
}

void EngineSimulation::SimulateStartMinigame(VisualRaceContext& race) {
  isStartMinigame = true;
  engineSound->SetRevLimiter(true, maxEngineRPM);
  bool throttle = race.ThrottleEngaged();
  gear = 1;
  gearShiftTimer = 0;
  float before = rpm;
  UpdateRpmLoad(throttle, false);
  // The sign of the change tells both calls whether the revs fell, so the old value has to be
  // saved before the update.
  Backfire(rpm - before);
  UpdatePressure(rpm - before);
  // Every engine revs with the player's finger; only the player's own car moves the gauge.
  if (isPlayer) race.ReportNormalizedRpm((rpm - minEngineRPM) / (maxEngineRPM - minEngineRPM));
}

void EngineSimulation::SimulateIngame() {
  isStartMinigame = false;
  const auto& c = chassis->LatestData().common;
  isAir = c.airborne;
  float g = static_cast<float>(gear);
  float target = c.nitroEngaged ? 1.15f + 0.03f * g : 0.9f + 0.03f * g;
  gearShiftingDelay = c.nitroEngaged ? 0.1f : 0.2f;
  engineSound->UpdatePitchMultiplier(target, Time::FixedDelta());
  pitch = engineSound->PitchMultiplier();
  float before = rpm;
  UpdateRpmLoad(true, isAir);
  Backfire(rpm - before);
  if (!isAir) {
    engineSound->SetRevLimiter(false, maxEngineRPM);
    // Zero counts as not falling, so smoke left from the start is gone within two steps: 1, 0.07,
    // then 0.0049, which is cut to 0.
    UpdatePressure(0);
    UpdateGears(true, glm::length(c.physicsVelocity));
  } else {
    engineSound->SetRevLimiter(true, maxEngineRPM);
    gear = 2;
    gearShiftTimer = 0;
  }
}

// At most one bang per fall of the revs, likelier the longer they fall; shown only in the start game.
void EngineSimulation::Backfire(float rpmDelta) {
  if (!exhaust) return;
  if (rpmDelta >= 0) {
    ticksRpmDown = 0;
    backfireTriggered = false;
    return;
  }
  ticksRpmDown += 1;
  if (backfireTriggered) return;
  // n runs from 1 to 299; the modulo folds a draw of exactly 1.0 back to 1. The first falling step
  // can't fire, the second fires on n = 1 alone, the 100th on 99 of the 299 values and the 300th
  // on all of them.
  int n = 1 + static_cast<int>(random.Value() * 299) % 299;
  if (n >= ticksRpmDown) return;
  backfireTriggered = true;
  auto* race = VisualRaceContext::Current();
  if (race && race->RaceState() == VisualRaceContext::State::Countdown) exhaust->TriggerBackfire();
}

// Smoke grows while the revs fall and thins out otherwise.
void EngineSimulation::UpdatePressure(float rpmDelta) {
  if (!exhaust) return;
  // While the revs fall, each step closes a tenth of the gap to 1 (0, 0.1, 0.19), so the pressure
  // never passes 1.
  idleParticlePressure = rpmDelta < 0 ? idleParticlePressure + (1 - idleParticlePressure) * 0.1f : idleParticlePressure * 0.07f;
  if (idleParticlePressure < 0.01f) idleParticlePressure = 0;
  exhaust->SetIdlePressure(idleParticlePressure);
}

// The first matching case wins: start game, air, shift, throttle, coasting. A running shift
// therefore lowers the revs even though the race passes a held throttle.
void EngineSimulation::UpdateRpmLoad(bool throttle, bool airborne) {
  float dt = Time::FixedDelta(), change;
  if (isStartMinigame) change = throttle ? dt * RPM_CLIMB_RATE * 5 : dt * RpmDown() * -0.85f;
  else if (airborne) change = dt * RPM_CLIMB_RATE * 5;
  else if (gearShiftDuration > 0) change = dt * -RPM_DROP_RATE;
  else if (throttle) {
    float ratio = gear >= 0 && gear < static_cast<int>(gears.size()) ? gears[static_cast<size_t>(gear)].maxRatio : 1.0f;
    // With six gears, gear 1 has ratio 2.5 and climbs at 0.3 * 2.5 * 4500 = 3375 rpm per second,
    // gear 4 at 0.15 * 1 * 4500 = 675, so the revs build more slowly in high gears.
    change = (0.35f - 0.05f * static_cast<float>(gear)) * ratio * dt * RpmClimb();
  } else change = -dt * RpmDown();
  // Redrawn on each step, between 7430 and 7500 for a maximum of 7000, so revs held at the top
  // flutter. It must stay above the maxEngineRPM + 250 at which UpdateGears forces a shift.
  float ceiling = random.Range(0.99f * maxEngineRPM, maxEngineRPM) + 500;
  float floor = airborne ? minEngineRPM + 0.15f * (maxEngineRPM - minEngineRPM) : minEngineRPM;
  rpm = Clamp(rpm + change, floor, ceiling);
}

void EngineSimulation::UpdateGears(bool throttle, float speed) {
  float dt = Time::FixedDelta();
  if (gearShiftDuration > 0) {
    gearShiftTimer += dt;
    // Clearing the duration also ends the falling revs in UpdateRpmLoad.
    if (gearShiftTimer > gearShiftDuration) gearShiftTimer = gearShiftDuration = 0;
    return;
  }
  if (!throttle || gears.empty()) return;
  int count = static_cast<int>(gears.size());
  float delay = gearShiftingDelay;
  // gear is a zero-based index. Gear 1 of six has a target of 60, so the normal shift waits for 40
  // m/s and gearShiftUpRPM; the last test shifts at any speed once the revs are 250 past the
  // maximum.
  if (gear < count - 1 && !changingGear && gear >= 0 &&
      ((speed * 1.5f >= static_cast<float>(gears[static_cast<size_t>(gear)].targetSpeedForNextGear) && rpm >= gearShiftUpRPM) ||
       rpm >= maxEngineRPM + 250)) {
    gearShiftDuration = random.Range(delay, 1.1f * delay);
    StartTask(ChangeGear(gear + 1));
  }
  // Leaving gear 2 downwards takes less than half of gear 1's target, 30 m/s, well under the 40 at
  // which gear 1 shifts up. The gap keeps a steady speed from swapping gears back and forth.
  if (gear > 0 && !changingGear && gear - 1 < count &&
      speed < 0.5f * static_cast<float>(gears[static_cast<size_t>(gear - 1)].targetSpeedForNextGear)) {
    gearShiftDuration = random.Range(0.9f * delay, 1.1f * delay);
    StartTask(ChangeGear(gear - 1));
  }
}

// The old gear stays current during the wait, while changingGear closes the sound's throttle and
// blocks another shift.
Task EngineSimulation::ChangeGear(int target) {
  changingGear = true;
  co_await Seconds(gearShiftingDelay);
  gear = target;
  changingGear = false;
}

}  // namespace dravik
