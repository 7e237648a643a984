/*
 * Turns a running car into keyframes and lists of input changes; inputs are read on keyframe steps
 * only, so a control pressed and released between two keyframes leaves no entry.
 */
#include "simulation/car/ghost_recording.h"

#include <cmath>

#include "simulation/car/car_logic.h"

namespace dravik {

PacketFlags GhostRecording::ControlBits(const CarLogic& car) {
  const bool bits[] = {car.Airborne(),   car.IsAirControlling(), car.IsBoosting(),       car.IsDrifting(),
                       car.IsNitroing(), car.IsFlipping(),       car.IsCollectingNitro()};
  PacketFlags flags;
  flags.SetValues(bits);
  return flags;
}

void GhostRecording::Sample(const CarLogic& car, float raceTime) {
  // Counted before the tests, so the first keyframe falls on step 4 and the first time sample on
  // step 90.
  ticks += 1;
  if (ticks % FRAME_INTERVAL == 0) {
    frames.push_back(GhostPacketData::Encode(car.GenerateCurrentUpdateData()));
    RecordInputState(car);
  }
  if (ticks % TIME_INTERVAL == 0) inputs.raceTimes.push_back({car.RelativeSplinePosition(), raceTime});
}

void GhostRecording::RecordInputState(const CarLogic& car) {
  float position = car.RelativeSplinePosition();
  // Compared with the last recorded lane, so a slow drift adds up until it passes 0.01.
  if (inputs.targetLanes.empty() || std::abs(inputs.targetLanes.back().data - car.TargetLane()) > 0.01f)
    inputs.targetLanes.push_back({position, car.TargetLane()});
  PacketFlags flags = ControlBits(car);
  if (inputs.controlFlags.empty() || inputs.controlFlags.back().data.BitMask8() != flags.BitMask8())
    inputs.controlFlags.push_back({position, flags});
}

}  // namespace dravik
