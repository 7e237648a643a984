// Another player's car, simulated here and pulled toward the states its owner sends: lane, drift,
// flips and air control come from the packets, and position and velocity errors, measured against
// this car's own history at the packet's age, are blended away at 2.5 % a step (or snapped when large).
#pragma once

#include <optional>

#include "simulation/car/car_logic.h"

namespace dravik {

class RemoteCarLogic : public CarLogic {
 public:
  static constexpr float CONTROL_UPDATE_FREQ_MAX = 0.5f, OFFSET_CORRECTION_STEP = 0.025f,
                         MAX_SYNC_POSITION_ERROR_SQ = 100, MAX_SYNC_VELOCITY_ERROR_SQ = 625;

  bool IsPacketUpToDate() const;
  bool IsCollectingNitro() const override;
  bool IsNitroing() const override;
  float RemoteBoostModifier() const override;
  int SyncResets() const { return syncResets; }
  int AverageLatencyMs() const;
  int MaxLatencyMs() const { return static_cast<int>(maxLatency * 1000); }
  Vec3 PositionOffset() const { return positionOffset; }

  // timestamp: the real time at which the owner took the state, on this device's clock.
  void UpdateFromRemotePacket(const VisualizationPacket& packet, float timestamp) override;
  void FixedUpdate() override;
  // Also notes in the log how well the copy kept up with its owner.
  void Stop() override;

 protected:
  void OnLaunch() override { ActivateLogic(); }

 private:
  // This car's own recorded state `latency` seconds ago (between two records), or none when the
  // history is shorter.
  std::optional<PositionRecord> RecordAtAge(float latency) const;
  // Bleeds the correction toward the owner's state into the sphere, a share each step.
  void CorrectOffsets();
  VisualizationPacket latest;
  bool hasPacket = false;
  Vec3 positionOffset{0}, velocityOffset{0};
  ScrollingArray<float> latencies{60};
  float maxLatency = 0;
  int syncResets = 0;
};

}  // namespace dravik
