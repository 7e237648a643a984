// What track triggers need of a car: its sensors say which car they belong to, and the car answers
// the trigger calls. The car's logic implements TriggerCar; its sphere and wheel sensors derive from
// TriggerSensor (or are one), so a trigger volume can tell who entered it.
#pragma once

#include <optional>
#include <vector>

#include "data/enums/surface_material.h"
#include "engine/core/object.h"

namespace dravik {

class Collider;
class TriggerMudpit;

class TriggerCar {
 public:
  virtual ~TriggerCar() = default;
  virtual int LogicId() const = 0;
  virtual bool IsLocalPlayer() const = 0;
  // 1-based grid slot the car started from.
  virtual int StartPosition() const = 0;
  virtual float RelativeSplinePosition() const = 0;

  // Put back on the track: at `respawnAt` when given, with a full tank when asked.
  virtual void OnTrigger_Kill(std::optional<float> respawnAt, bool fullNitro) = 0;
  virtual void OnTrigger_NitroGain(float amount) = 0;
  // Drag override while inside a slowdown; none on leaving.
  virtual void OnTrigger_Slowdown(std::optional<float> drag) = 0;
  // The mud pit the car's wheels are in, or an empty Ref once the last wheel left; the car's drag
  // asks the pit for GetDragMultiplier while it is set.
  virtual void OnTrigger_Mudpit(Ref<TriggerMudpit> pit) = 0;
  // Ghosts replay and are never slowed by mud.
  virtual bool IsLocalGhost() const = 0;
  virtual Vec3 Position() const = 0;

  // What tutorial pauses test.
  virtual bool IsBoosting() const = 0;
  virtual bool IsUsingNitro() const = 0;
  virtual bool IsDrifting() const = 0;
  virtual bool IsAirControlEngaged() const = 0;
  virtual void FillTutorialNitro() = 0;
};

// A sensor collider on a car: its physics sphere or one of its wheels.
class TriggerSensor : public Component {
 public:
  enum class Type : int { PhysicsSphere = 4, Wheel = 5 };

  TriggerSensor() = default;
  TriggerSensor(Type type, Ref<Component> car, int wheel = -1) : type(type), car(car), wheel(wheel) {}

  Type SensorType() const { return type; }
  int WheelIndex() const { return wheel; }
  // The car's TriggerCar, or null once the car is gone.
  TriggerCar* Car() const { return car ? dynamic_cast<TriggerCar*>(car.Get()) : nullptr; }
  void SetCar(Ref<Component> value) { car = value; }
  Ref<Component> CarComponent() const { return car; }
  // The ground the sensor is on: the surface of the volume it entered last and is still in (mud, water,
  // a painted override), else the track's default.
  MaterialType SurfaceType() const;

  // Listens to the trigger events of the collider on its own object.
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnVolumeEnter(Ref<Collider> other);
  void OnVolumeExit(Ref<Collider> other);

  std::vector<MaterialType> surfaceOverrides;  // in the order entered
  Type type = Type::PhysicsSphere;
  Ref<Component> car;  // a component that implements TriggerCar
  int wheel = -1;
};

}  // namespace dravik
