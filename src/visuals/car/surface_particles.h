// Dust, mud, snow or water spray behind each wheel: one effect per surface type, one particle system
// per wheel slot, emitting only while that wheel is on its surface, the car is on the ground and above
// the effect's minimum speed, and stronger with speed. The local player's spray (and water for
// everyone) is laid by distance along the wheel's path; other cars emit at a rate.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "data/enums/surface_material.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace dravik {

class ParticleSystem;
class CarSensor;
class VfxBinder;

// A wheel and where its spray leaves from.
struct WheelParticleSlot {
  enum class Effect { FrontLeft = 1, FrontRight = 2, RearLeft = 3, RearRight = 4 };
  Ref<CarSensor> sensor;
  Effect effect = Effect::FrontLeft;
  Ref<Object> root;
  bool IsFront() const { return effect == Effect::FrontLeft || effect == Effect::FrontRight; }
};

class SurfaceParticleEffect : public Component {
 public:
  static constexpr int MAX_SLOTS = 4;
  using Template = std::function<Ref<ParticleSystem>(Ref<Object> parent)>;
  struct BoundEffect {
    Ref<CarSensor> sensor;
    Ref<Object> transform;
    Ref<ParticleSystem> visualEffect;
    // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
    bool IsLocalPlayer = false;
  };

  Template prefab_Front, prefab_Rear;
    // NOLINTEND(readability-identifier-naming)
  Range emitSpeed{25, 60};             // km/h
  Range emissionDensity{0.9f, 1.1f};
  Range velocityInheritance{0.9f, 1.4f};
  bool waterEffect = false;
  float particlesPerTick = 10;

  void Initialize(MaterialType type, const std::vector<WheelParticleSlot>& wheels, bool isLocalPlayer);
  void Tick(bool emit, float speed);
  void SetOverallParticleDensity(float value) { overallParticleDensity = value; }
  bool IsEmitting() const { return emitting; }
  MaterialType EffectType() const { return effectType; }
  const std::vector<BoundEffect>& Effects() const { return effects; }

 private:
  void TickSystem(const BoundEffect& bound, float rate, float inherit, size_t index);
  void Cease(size_t index);

  std::vector<BoundEffect> effects;
  std::map<const ParticleSystem*, float> defaultEmissionRates;
  std::array<Vec3, MAX_SLOTS> posAtLastEmiss{};
  std::array<bool, MAX_SLOTS> emittedLastFrame{};
  MaterialType effectType = MaterialType::Undefined;
  float overallParticleDensity = 1;
  bool initialized = false, emitting = false, isLocalPlayer = true;
};

class SurfaceParticleDriver : public Component {
 public:
  struct Effect {
    MaterialType material = MaterialType::Undefined;
    Ref<SurfaceParticleEffect> effect;
  };
  std::vector<Effect> effects;

  // Adds the effect for a surface, inactive until the driver starts.
  Ref<SurfaceParticleEffect> AddEffect(MaterialType material);
  void Initialize(const std::vector<WheelParticleSlot>& wheels, Ref<VfxBinder> binder, bool isLocalPlayer);
  void Tick(bool emit, float speed);
  void SetOverallParticleDensity(float value);
  bool Initialized() const { return initialized; }

 private:
  std::vector<WheelParticleSlot> wheelSensors;
  Ref<VfxBinder> vfxBinder;
  bool initialized = false;
};

}  // namespace dravik
