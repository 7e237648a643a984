// A sensor collider on a car: its physics sphere or one of its wheels. It tells the track triggers
// which car entered them, reads the surface under it from the volumes it is in, and carries the effect
// slots (dust, spray, mud) that the car's visuals hang their surface particles on.
#pragma once

#include <vector>

#include "data/enums/surface_material.h"
#include "engine/core/object.h"
#include "simulation/triggers/trigger_car.h"

namespace dravik {

class Collider;

class CarSensor : public Component {
 public:
  enum class Type : int { Undefined = 0, PhysicsSphere = 4, Wheel = 5 };
  enum class EffectType : int { Undefined = 0, FrontLeft = 1, FrontRight = 2, RearLeft = 3, RearRight = 4 };

  // Where one surface effect of this sensor sits.
  struct ParticleConfig {
    EffectType effectType = EffectType::Undefined;
    Ref<Object> particleRoot;

    // +1 on the car's left, -1 otherwise (also for an undefined slot).
    float SideSign() const {
      return effectType == EffectType::FrontLeft || effectType == EffectType::RearLeft ? 1.0f : -1.0f;
    }
    bool IsFront() const { return effectType == EffectType::FrontLeft || effectType == EffectType::FrontRight; }
  };

  CarSensor() = default;
  explicit CarSensor(Type type, std::vector<ParticleConfig> particles = {}, int wheel = -1)
      : type(type), particles(std::move(particles)), wheel(wheel) {}

  // Binds the sensor to a car (a component implementing TriggerCar) and starts it afresh: the collider
  // is on only while a car is bound, the volumes' surfaces are forgotten and the track's default
  // surface is taken.
  void Initialize(Ref<Component> logic);

  Type SensorType() const { return type; }
  int WheelIndex() const { return wheel; }
  const std::vector<ParticleConfig>& Particles() const { return particles; }
  void SetParticles(std::vector<ParticleConfig> value) { particles = std::move(value); }
  // The car's TriggerCar, or null once the car is gone.
  TriggerCar* Car() const { return car ? dynamic_cast<TriggerCar*>(car.Get()) : nullptr; }
  Ref<Component> Logic() const { return car; }
  // The ground the sensor is on: the surface of the volume it entered last and is still in (mud, water,
  // a painted override), else the track's default.
  MaterialType SurfaceType() const;

  // Listens to the trigger events of the collider on its own object.
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnVolumeEnter(Ref<Collider> other);
  void OnVolumeExit(Ref<Collider> other);

  struct SurfaceOverride {
    Ref<Collider> volume;
    MaterialType surface;
  };
  std::vector<SurfaceOverride> surfaceOverrides;  // in the order entered
  MaterialType defaultSurfaceType = MaterialType::Undefined;
  Type type = Type::PhysicsSphere;
  std::vector<ParticleConfig> particles;
  Ref<Component> car;  // a component that implements TriggerCar
  int wheel = -1;
};

}  // namespace dravik
