/*
 * Turns one step's packet and the ground surface into the values the car sounds use; the overload
 * taking a car looks up the surface first, then calls the other.
 */
#include "simulation/car/car_sound_readings.h"

#include "simulation/car/car_colliders.h"
#include "simulation/car/shared_car_logic.h"

namespace dravik {

CarSoundReadings SoundReadingsOf(const VisualizationPacket& packet, MaterialType surface) {
  return {.currentSpeed = Magnitude(packet.common.physicsVelocity),
          .currentSurfaceMaterial = surface,
          .boostOrNitroEngaged = packet.common.boostEngaged || packet.common.nitroEngaged,
          .rotationDelta = packet.ghost.rotationDelta,
          .cornerDrifting = packet.local.cornerDrifting};
}

CarSoundReadings SoundReadingsOf(const VisualizationPacket& packet, const SharedCarLogic& car) {
  auto sphere = car.PhysicsSphere();
  // A missing sphere must be caught before its owner is asked for a sensor.
  auto sensor = sphere ? sphere->Owner().Get<CarSensor>() : Ref<CarSensor>();
  return SoundReadingsOf(packet, sensor ? sensor->SurfaceType() : MaterialType::Undefined);
}

}  // namespace dravik
