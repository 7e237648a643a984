/*
 * Runs the wheel spray in two layers: a driver holds one effect per surface material, and each
 * effect binds a particle system to each wheel slot. The driver must be initialized before its
 * Tick does anything; it then passes every call on to its effects, which check each wheel's sensor
 * against their own material. The effects remember where each wheel last emitted, so that spray
 * can be laid along the path between two ticks.
 */
#include "visuals/car/surface_particles.h"

#include "engine/particles/particle_system.h"
#include "simulation/triggers/car_sensor.h"
#include "toolbox/debug/debug_values.h"
#include "toolbox/prefs/prefs_value.h"
#include "visuals/car/effects/boost_vfx.h"

namespace dravik {

void SurfaceParticleEffect::Initialize(MaterialType type, const std::vector<WheelParticleSlot>& wheels, bool local) {
  effectType = type;
  isLocalPlayer = local;
  defaultEmissionRates.clear();
  // Systems already sitting below this object are switched off, so that only the ones made in the
  // loop emit.
  for (auto& p : Owner().GetAllInChildren<ParticleSystem>(true)) p->Owner().SetActive(false);
  for (const auto& slot : wheels) {
    if (effects.size() >= MAX_SLOTS) break;  // one remembered position per wheel
    const Template& make = slot.IsFront() ? prefab_Front : prefab_Rear;
    // A slot without a template is skipped, so an index into effects need not match the wheel's
    // place in the list. The remembered positions and flags use the index into effects.
    if (!make) continue;
    auto system = make(OwnerRef());
    if (!system) continue;
    system->Owner().SetActive(true);
    // Read before any tick changes it; TickSystem goes back to this rate each time.
    defaultEmissionRates[system.Get()] = system->rate;
    system->Stop();
    effects.push_back({slot.sensor, slot.root, system, local});
  }
  initialized = true;
}

void SurfaceParticleEffect::Tick(bool emit, float speed) {
  if (!initialized) return;
  float kmh = speed * 3.6f;
  bool active = emit && kmh >= emitSpeed.min;
  emitting = false;
  for (size_t i = 0; i < effects.size(); ++i) {
    const auto& bound = effects[i];
    bool onSurface = bound.sensor && bound.sensor->SurfaceType() == effectType;
    if (!active || !onSurface || !bound.visualEffect || !bound.transform) {
      Cease(i);
      continue;
    }
    // With the default ranges, 42.5 km/h lies halfway between 25 and 60, so p is 0.5, the density
    // 1.0 and the velocity inheritance 1.15.
    float p = Clamp01(emitSpeed.InverseLerp(kmh));
    emitting = true;
    // Moved first, because TickSystem reads the system's position as the wheel's current one.
    bound.visualEffect->Owner().SetPosition(bound.transform->Position());
    TickSystem(bound, emissionDensity.Lerp(p), velocityInheritance.Lerp(p), i);
    // Stored only after TickSystem, which still needs the previous position as the start of its
    // path.
    posAtLastEmiss[i] = bound.transform->Position();
    emittedLastFrame[i] = true;
  }
}

void SurfaceParticleEffect::TickSystem(const BoundEffect& bound, float rate, float inherit, size_t index) {
  auto& system = *bound.visualEffect;
  if (bound.IsLocalPlayer || waterEffect) {
    // Along the path since the last frame; a wheel that just began starts where it is.
    system.rateMultiplier = 0;
    if (!system.IsPlaying()) system.Play();
    Vec3 current = system.Owner().Position();
    Vec3 last = emittedLastFrame[index] ? posAtLastEmiss[index] : current;
    int count = static_cast<int>(particlesPerTick);
    for (int k = 0; k < count; ++k) {
      ParticleSystem::EmitOverride at;
      // The number of particles per tick is fixed, so their spacing grows with speed: 10 over a
      // 0.5 m step lie 5 cm apart. The current position itself is left out because the next tick
      // starts there.
      at.position = last + (current - last) * (static_cast<float>(k) / particlesPerTick);
      system.Emit(at);
    }
    return;
  }
  float base = defaultEmissionRates.count(&system) ? defaultEmissionRates[&system] : system.rate;
  system.rate = base;
  // The multiplier scales the saved rate, so a density of 0 silences the system without losing
  // that rate.
  system.rateMultiplier = rate > 0 ? rate * overallParticleDensity : 0;
  system.inheritVelocity = inherit;
  if (!system.IsPlaying()) system.Play();
}

// Only this wheel's system goes quiet: the other wheels may still be on the surface.
void SurfaceParticleEffect::Cease(size_t index) {
  // Cleared even without a system. Otherwise a wheel coming back to the surface would lay spray
  // all the way from where it left.
  emittedLastFrame[index] = false;
  auto& system = effects[index].visualEffect;
  if (!system) return;
  system->rateMultiplier = 0;
  if (system->IsPlaying()) system->Stop();
}

Ref<SurfaceParticleEffect> SurfaceParticleDriver::AddEffect(MaterialType material) {
  auto object = Object::Create(std::string("Surface_") + std::to_string(static_cast<int>(material)), OwnerRef());
  object->SetActive(false);
  auto effect = object->Add<SurfaceParticleEffect>();
  effects.push_back({material, effect});
  return effect;
}

void SurfaceParticleDriver::Initialize(const std::vector<WheelParticleSlot>& wheels, Ref<VfxBinder> binder, bool local) {
  // Without preferences in use, particles stay on.
  if (HasPlainPreferences() && DebugValues::Get().disableParticles.Value()) return;
  vfxBinder = binder;
  for (auto& e : effects) {
    if (!e.effect) continue;
    e.effect->Owner().SetActive(true);
    e.effect->Initialize(e.material, wheels, local);
  }
  wheelSensors = wheels;
  initialized = true;
}

void SurfaceParticleDriver::Tick(bool emit, float speed) {
  if (!initialized) return;
  for (auto& e : effects)
    if (e.effect) e.effect->Tick(emit, speed);
}

// Limits the value to 0 to 1 for all effects, so 1.5 becomes 1; the effect's own setter takes any
// number. It also works before Initialize.
void SurfaceParticleDriver::SetOverallParticleDensity(float value) {
  for (auto& e : effects)
    if (e.effect) e.effect->SetOverallParticleDensity(Clamp01(value));
}

}  // namespace dravik
