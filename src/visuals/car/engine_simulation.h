// An engine that sounds right without being part of the physics: from the race state and the car's
// latest step it keeps revs and a gear, shifts with random delays, and drives the engine sound. In the
// start game it turns the player's finger into revs, and the local player's car reports them to the gauge.
#pragma once

#include <vector>

#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/sound/engine_sound.h"
#include "visuals/race_context.h"

namespace dravik {

class Chassis;
class ExhaustParticles;

class EngineSimulation : public Component {
 public:
  static constexpr float RPM_CLIMB_RATE = 3000;
  static constexpr float RPM_DROP_RATE = 2200;
  struct Gear {
    float maxRatio = 0;
    int maxSpeed = 0, targetSpeedForNextGear = 0;
  };

  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  float rpmclimb_rate_multiplier = 1.5f, maxspeed = 240, minEngineRPM = 2000, maxEngineRPM = 7000;
  Curve rpmResponse = Curve::Linear(0, 0, 1, 1);
  int totalGears = 6;
  float gearShiftingDelay = 0.35f, gearShiftingThreshold = 0.75f, gearShiftUpRPM = 5750;

  void Initialize(Ref<Chassis> chassis, bool isPlayer, bool withSound = true);
  static std::vector<float> GearRatios(int count);
  float RpmClimb() const;
  float RpmDown() const;
  float Rpm() const { return rpm; }
  int CurrentGear() const { return gear; }
  bool ChangingGear() const { return changingGear; }
  Ref<EngineSound> Sound() const { return engineSound; }
  void SetRandom(Random r) { random = r; }
  // The local player's exhaust smoke and backfires; other cars have none.
  void SetExhaust(Ref<ExhaustParticles> value) { exhaust = value; }
  float IdlePressure() const { return idleParticlePressure; }

  void FixedUpdate() override;

 private:
  void InitGears();
  void StartEngine();
  void SimulateStartMinigame(VisualRaceContext& race);
  void SimulateIngame();
  void UpdateRpmLoad(bool throttle, bool airborne);
  void Backfire(float rpmDelta);
  void UpdatePressure(float rpmDelta);
  void UpdateGears(bool throttle, float speed);
  Task ChangeGear(int target);

  Ref<Chassis> chassis;
  Ref<EngineSound> engineSound;
  Ref<ExhaustParticles> exhaust;
  float idleParticlePressure = 1;
  bool backfireTriggered = false;
  int ticksRpmDown = 0;
  bool isPlayer = false, engineStarted = false, changingGear = false, isStartMinigame = false, isAir = false;
  std::vector<Gear> gears;
  int gear = 1;
  float rpm = 2000, gearShiftTimer = 0, gearShiftDuration = 0, pitch = 1;
  Random random{11};
};

}  // namespace dravik
