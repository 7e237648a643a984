// What track triggers need of a car: its sensors (car_sensor.h) say which car they belong to, and the
// car answers the trigger calls through TriggerCar.
#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace dravik {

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
  // On a boost pad section the car has not taken yet: a touch now would take it.
  virtual bool IsOnFreshTrackBoost() const = 0;
  virtual bool IsUsingNitro() const = 0;
  virtual bool IsDrifting() const = 0;
  virtual bool IsAirControlEngaged() const = 0;
  virtual void FillTutorialNitro() = 0;
};

}  // namespace dravik
