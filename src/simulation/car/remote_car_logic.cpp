#include "simulation/car/remote_car_logic.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "simulation/car/car_colliders.h"
#include "toolbox/core/logs.h"

namespace dravik {

bool RemoteCarLogic::IsPacketUpToDate() const {
  return hasPacket && Time::Realtime() - latest.local.timestamp <= CONTROL_UPDATE_FREQ_MAX;
}

bool RemoteCarLogic::IsCollectingNitro() const { return IsPacketUpToDate() && latest.common.nitroCollected; }
bool RemoteCarLogic::IsNitroing() const { return IsPacketUpToDate() && latest.common.nitroEngaged; }
float RemoteCarLogic::RemoteBoostModifier() const { return IsPacketUpToDate() ? latest.room.boostModifier : 0; }

int RemoteCarLogic::AverageLatencyMs() const {
  if (latencies.Length() == 0) return 0;
  float sum = 0;
  for (size_t i = 0; i < latencies.Length(); ++i) sum += latencies[i];
  return static_cast<int>(sum / static_cast<float>(latencies.Length()) * 1000);
}

void RemoteCarLogic::Stop() {
  if (state != State::Finished)
    Log::Info(Logs::RACE, "a remote car stops after {} sync resets, {} ms latency on average, {} ms at most", syncResets,
              AverageLatencyMs(), MaxLatencyMs());
  CarLogic::Stop();
}

void RemoteCarLogic::UpdateFromRemotePacket(const VisualizationPacket& packet, float timestamp) {
  if (state == State::Finished || state == State::Ended) return;
  float now = static_cast<float>(Time::Realtime());
  // Clock skew can put the send time in the future; no packet is younger than now, or a future stamp
  // would block every later packet.
  timestamp = std::min(timestamp, now);
  if (hasPacket && timestamp < latest.local.timestamp) return;
  latest = packet;
  latest.local.timestamp = timestamp;
  hasPacket = true;
  float latency = now - timestamp;
  latencies.Add(latency);
  maxLatency = std::max(maxLatency, latency);
  if (latency > CONTROL_UPDATE_FREQ_MAX) return;

  auto sphere = PhysicsSphere();
  if (auto seen = RecordAtAge(latency)) {
    // Summed, not replaced: the history already counts the offsets still being blended in, so what
    // the packet shows beyond it is new error, added to what is left of the old. The whole history
    // moves with it, so the next packet is measured against the corrected line.
    Vec3 positionError = packet.common.physicsPosition - seen->position;
    Vec3 velocityError = packet.common.physicsVelocity - seen->velocity;
    positionError.y = 0;
    velocityError.y = 0;
    positionOffset += positionError;
    velocityOffset += velocityError;
    for (size_t i = 0; i < v.records.Length(); ++i) {
      v.records[i].position += positionError;
      v.records[i].velocity += velocityError;
    }
  }
  if (SqrMagnitude(positionOffset) > MAX_SYNC_POSITION_ERROR_SQ || SqrMagnitude(velocityOffset) > MAX_SYNC_VELOCITY_ERROR_SQ) {
    positionOffset = Vec3(0);
    velocityOffset = Vec3(0);
    syncResets += 1;
    sphere->SetPosition(packet.common.physicsPosition + packet.common.physicsVelocity * latency);
    sphere->SetVelocity(packet.common.physicsVelocity);
    v.records.Clear();
  }
  if (!v.lockTargetLane) v.targetLane = packet.room.targetLane;
  if (!IsDrifting() && packet.common.driftEngaged)
    // The owner drifted with its own swipe; this device's corner step checks the drift against the
    // reading of the inverted controls, so the copy asks for that one.
    if (const auto* corner = FeatureAt(v.nextCorner)) StartDrifting(static_cast<CornerDirection>(DriftDirection(*corner)));
  if (packet.common.flipEngaged && (!Airborne() || v.flipRequestedTimestamp <= 0)) StartFlipping();
  v.airControlEngaged = packet.common.airControlEngaged;
}

std::optional<CarLogic::PositionRecord> RemoteCarLogic::RecordAtAge(float latency) const {
  // The newest record is one step old (it is taken before the step moves the sphere), the record k
  // from the end k steps old. The packet's age falls between two of them: taking the younger one
  // alone would measure the copy a fraction of a step ahead of where it was, on average half a step
  // of travel (about 0.45 m at 40 m/s), and pull it back by that much for good.
  size_t count = v.records.Length();
  float age = std::max(1.0f, latency / Time::FixedDelta());  // on loopback, the newest record
  auto k = static_cast<size_t>(age);
  if (k >= count) return std::nullopt;
  const auto& younger = v.records[count - k];
  const auto& older = v.records[count - k - 1];
  float f = age - static_cast<float>(k);
  return PositionRecord{younger.position + (older.position - younger.position) * f,
                        younger.velocity + (older.velocity - younger.velocity) * f, 0};
}

void RemoteCarLogic::FixedUpdate() {
  int ticks = v.ticks;
  SimulationStep();
  // A new record is where the car would be with its pending offsets blended in; a packet measured
  // against it then sees only the error not yet known.
  if (v.ticks != ticks && v.records.Length() > 0) {
    auto& newest = v.records[v.records.Length() - 1];
    newest.position += positionOffset;
    newest.velocity += velocityOffset;
  }
  // The visuals take the step's own state and the blend moves the sphere after it; a car on the
  // results screen is its display's, not this step's.
  if (state == State::Undefined || state == State::Inactive || state == State::Ended) return;
  UpdateVisualization();
  if (state == State::Finished) return;
  CorrectOffsets();
}

void RemoteCarLogic::CorrectOffsets() {
  auto sphere = PhysicsSphere();
  Vec3 b = positionOffset * OFFSET_CORRECTION_STEP;
  positionOffset -= b;
  if (SqrMagnitude(b) > 0) sphere->MoveBy(b);
  Vec3 e = velocityOffset * OFFSET_CORRECTION_STEP;
  velocityOffset -= e;
  sphere->SetVelocity(sphere->Velocity() + e);
  if (v.activeBoost >= 0 && IsPacketUpToDate() && latest.common.boostEngaged) TriggerTrackBoost();
}

}  // namespace dravik
