/*
 * Replays a recorded run as a car. GhostPlayback decodes the frames, spreads them evenly over the
 * race time and blends between neighbours; GhostCarLogic advances it once per fixed step and shows
 * the result on the sphere, the owner and the view. Its FixedUpdate does not call the base one, so
 * the pose comes from the recording and not from driving forces.
 */
#include "simulation/car/ghost_car_logic.h"

#include <cmath>

#include "engine/core/time.h"
#include "simulation/car/car_colliders.h"
#include "simulation/car/shared_car_logic.h"

namespace dravik {

void GhostPlayback::Initialize(const std::vector<GhostPacketData>& recorded, float raceTime) {
  frames.clear();
  running = finished = false;
  timer = 0;
  // The negated test also turns away a NaN time, and a zero would break the division for fps.
  if (recorded.empty() || !(raceTime > 0)) return;
  for (const auto& f : recorded) frames.push_back(f.Decode());
  resultTime = raceTime;
  // 900 frames over 60 s give 15 per second.
  fps = static_cast<float>(frames.size()) / raceTime;
  current = last = frames.front();
  // Shown on the grid until the launch: no flames or nitro from the recorded start.
  current.common.boostEngaged = current.common.nitroEngaged = current.common.nitroCollected = false;
}

VisualizationPacket GhostPlayback::Blend(const VisualizationPacket& a, const VisualizationPacket& b, float t) {
  float u = Clamp01(t);
  VisualizationPacket out;
  out.common.physicsPosition = a.common.physicsPosition + (b.common.physicsPosition - a.common.physicsPosition) * u;
  out.common.physicsVelocity = a.common.physicsVelocity + (b.common.physicsVelocity - a.common.physicsVelocity) * u;
  out.common.physicsOrientation = Slerp(a.common.physicsOrientation, b.common.physicsOrientation, t);
  // Flags cannot be blended, so they switch halfway between the two frames.
  out.common.airborne = t >= 0.5f ? b.common.airborne : a.common.airborne;
  out.common.airControlEngaged = t >= 0.5f ? b.common.airControlEngaged : a.common.airControlEngaged;
  out.ghost.rotationDelta = a.ghost.rotationDelta + (b.ghost.rotationDelta - a.ghost.rotationDelta) * u;
  return out;
}

void GhostPlayback::Update(float seconds) {
  if (!running) return;
  float s = 1 / fps;
  size_t n = frames.size();
  // At 15 frames per second a timer of 0.1 s is 1.5 frames in: frame 1, blended halfway to frame
  // 2.
  auto i = static_cast<size_t>(std::max(0.0f, std::floor(timer / s)));
  if (i + 1 < n) {
    current = Blend(frames[i], frames[i + 1], Clamp01((timer - s * static_cast<float>(i)) / s));
  } else if (finished) {
    current = last;
    // Past the recording the ghost coasts on its last velocity. Because last takes the moved
    // position below, the steps add up.
    current.common.physicsPosition += last.common.physicsVelocity * (1.0f / 45);
  } else {
    current = frames.back();
    finished = true;
  }
  last = current;
  current.local.timestamp = 0;
  timer += seconds;
}

void GhostCarLogic::LoadRecording(const std::vector<GhostPacketData>& frames, float raceTime) {
  playback.Initialize(frames, raceTime);
  // The recording may come before or after the simulation is set up; whichever is later shows the
  // ghost.
  if (initialized && playback.Initialized()) ShowCurrent();
}

void GhostCarLogic::InitializeSimulation(Setup setup) {
  CarLogic::InitializeSimulation(std::move(setup));
  // Ghosts touch nothing.
  PhysicsSphere()->SetCollidersEnabled(false);
  if (playback.Initialized()) ShowCurrent();
}

void GhostCarLogic::Stop() {
  if (state != State::Finished) CarLogic::Stop();
  playback.Stop();
}

void GhostCarLogic::FixedUpdate() {
  if (!playback.Running()) return;
  playback.Update(Time::FixedDelta());
  // The finish follows the race clock reaching the recorded time, not the ghost's place on the
  // track.
  if (state != State::Finished && race && playback.ResultTime() <= race->RaceTime()) OnFinishLineCrossed();
  ShowCurrent();
}

void GhostCarLogic::ShowCurrent() {
  const auto& p = playback.Current();
  PhysicsSphere()->SetPosition(p.common.physicsPosition);
  Owner().SetRotation(p.common.physicsOrientation);
  if (auto view = SharedLogic()->View()) view->SetUpdateData(p);
  // The track progress follows the shown place, so the HUD's placing sees the ghost move.
  if (track) {
    v.splineIndex = track->NearestApproxIndex(v.splineIndex, p.common.physicsPosition);
    v.relativeSplinePosition = track->ApproxParameter(v.splineIndex);
  }
}

}  // namespace dravik
