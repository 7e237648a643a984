// The recording of one car's run for its ghost file: a keyframe every 4 simulation steps (11.25 a
// second at 1/45 s), a race-time sample every 90 steps (2 s), and the inputs a bot can re-drive the
// run from: the target lane whenever it moves by more than 0.01, the control bits whenever they change,
// and the start game's result. The local player's car samples itself; tools sample any car.
#pragma once

#include <vector>

#include "simulation/packets/data_packets.h"

namespace dravik {

class CarLogic;

struct GhostRecording {
  static constexpr int FRAME_INTERVAL = 4;   // steps
  static constexpr int TIME_INTERVAL = 90;   // steps
  static constexpr size_t FRAME_CAPACITY = 3000;  // about 4.4 minutes, so a race appends without growing

  GhostRecording() { frames.reserve(FRAME_CAPACITY); }

  // One simulation step of a running car, after the car's own step. raceTime in seconds.
  void Sample(const CarLogic& car, float raceTime);
  // The keyframe step's inputs: a lane entry when the lane moved, a flag entry when the bits changed.
  void RecordInputState(const CarLogic& car);
  // The control bits as the car reads them now.
  static PacketFlags ControlBits(const CarLogic& car);

  std::vector<GhostPacketData> frames;
  BotInputData inputs;
  int ticks = 0;  // running steps sampled
};

}  // namespace dravik
