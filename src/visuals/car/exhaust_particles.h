// The local player's exhaust: an idle smoke whose puffs follow a pressure (fuller while the revs fall),
// and two alternating sets of backfire flames (a flash, streaks and sparks, with a puff of smoke) that
// the engine pops when the revs drop in the start game. At the finish the smoke fades and stops.
#pragma once

#include <array>
#include <vector>

#include "engine/core/object.h"
#include "engine/particles/particle_system.h"

namespace dravik {

class Chassis;

class ExhaustParticles : public Component {
 public:
  struct BackfireParticles {
    Ref<ParticleSystem> fireParticles, streakParticles, sparkParticles;
  };
  struct IdleExhaust {
    Ref<ParticleSystem> source;
    std::vector<ParticleBurst> defaultBursts;
    // Puff sizes: the authored counts times the pressure (0 and up).
    void SetPressure(float pressure);
  };

  // Authored templates, siblings of their copies.
  Ref<ParticleSystem> idleParticles, overflowParticles;
  BackfireParticles backfire;

  void SetChassis(Ref<Chassis> value) { chassis = value; }
  void Initialize();
  void StartSystem();
  // Fades the smoke out over a second after the pause, then switches the exhaust off.
  void StopSystem(float predelay);
  void TriggerBackfire();
  void SetIdlePressure(float pressure) { idleSystem.SetPressure(pressure); }
  const IdleExhaust& Idle() const { return idleSystem; }
  int BackfireIndex() const { return backfireIndex; }

 private:
  Task task_Stop(float predelay);
  Ref<ParticleSystem> CreateInstance(const Ref<ParticleSystem>& source);

  Ref<Chassis> chassis;
  IdleExhaust idleSystem;
  std::array<Ref<ParticleSystem>, 2> overflowInstances;
  std::array<BackfireParticles, 2> backfireInstances;
  int overflowIndex = 0, backfireIndex = 0;
  std::vector<Ref<ParticleSystem>> particles;
};

// Builds the exhaust with its smoke and flame templates at an exhaust pipe, facing out of it (+z of
// the parent points back along the pipe).
Ref<ExhaustParticles> BuildExhaust(Ref<Object> pipe);

}  // namespace dravik
