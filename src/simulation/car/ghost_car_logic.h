// A recorded race played back as a car: it is not simulated and touches nothing; each step it shows
// the recorded state for the playback time, blended between the two frames around it, and after the
// last frame it coasts on at its final velocity. It finishes when the race clock reaches the recorded
// time. The race's ghost manager loads the recording (frames of 61 bytes).
#pragma once

#include <vector>

#include "simulation/car/car_logic.h"

namespace dravik {

// The playback clock and its frames.
class GhostPlayback {
 public:
  // A recording with no frames or a race time of 0 or less cannot be played (the car stays still).
  void Initialize(const std::vector<GhostPacketData>& frames, float raceTime);
  bool Initialized() const { return !frames.empty(); }
  bool Running() const { return running; }
  void Start() { running = Initialized(); }
  void Stop() { running = false; }
  // Advances by seconds and produces the state for the new time; nothing while stopped.
  void Update(float seconds);
  float ResultTime() const { return resultTime; }
  float Timer() const { return timer; }
  const VisualizationPacket& Current() const { return current; }

  // The blend of two frames: position, velocity and rotation delta linear, rotation spherical, air
  // flags from b past half way; every other field is cleared.
  static VisualizationPacket Blend(const VisualizationPacket& a, const VisualizationPacket& b, float t);

 private:
  std::vector<VisualizationPacket> frames;
  float resultTime = 0, fps = 0, timer = 0;
  bool running = false, finished = false;
  VisualizationPacket current, last;
};

class GhostCarLogic : public CarLogic {
 public:
  // The recording to play, shown at its first frame until the launch.
  void LoadRecording(const std::vector<GhostPacketData>& frames, float raceTime);
  const GhostPlayback& Playback() const { return playback; }
  Vec3 PhysicsPosition() const { return playback.Current().common.physicsPosition; }

  void InitializeSimulation(Setup setup) override;
  void Stop() override;
  void FixedUpdate() override;

 protected:
  // Launching starts the playback; the car stays Inactive while it plays.
  void OnLaunch() override { playback.Start(); }

 private:
  void ShowCurrent();

  GhostPlayback playback;
};

}  // namespace dravik
