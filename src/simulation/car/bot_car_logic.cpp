/*
 * Drives a bot car by running the base simulation step first, then choosing the bot's inputs, then
 * updating the visuals. With a usable recording, a behaviour state turns the gap to the watched
 * human and the time offset from the recording into gainTarget, which is smoothed into the
 * throttle gain, while lanes and control flags come from the recorded entry at the current spline
 * position. Otherwise simple rules trigger drifts and nitro. Lane avoidance comes last in both
 * cases so that it can override the lane just chosen.
 */
#include "simulation/car/bot_car_logic.h"

#include <cmath>

#include "engine/core/time.h"
#include "simulation/car/car_colliders.h"
#include "simulation/car/shared_car_logic.h"

namespace dravik {

void BotCarLogic::SetRecording(BotInputData inputs, float raceTime) {
  inputData = std::move(inputs);
  raceTimeTarget = raceTime;
}

bool BotCarLogic::HasReplay() const {
  // A recording without lanes or flags cannot be replayed; such a bot drives by rules.
  return inputData && !inputData->targetLanes.empty() && !inputData->controlFlags.empty();
}

void BotCarLogic::InitializeSimulation(Setup setup) {
  // Read before setup is moved into the base call; the replay later blends from this lane.
  float lane = setup.lanePosition;
  CarLogic::InitializeSimulation(std::move(setup));
  // The recording must already be set, since the behaviour is picked here. A replay in a qualifier
  // gets the losing behaviour.
  behavior = HasReplay() ? (race && race->IsQualifier() ? Behavior::ForcedLose : Behavior::MatchTime) : Behavior::AI;
  gainTarget = 1;
  throttleGain = SmoothFloat(1.5f, 1);
  startingLane = lane;
}

void BotCarLogic::InitCopy(const CarLogic& other) {
  CarLogic::InitCopy(other);
  gainTarget = 1;
  throttleGain = SmoothFloat(2, 1);
}

void BotCarLogic::OnLaunch() {
  if (details && details->IsRemote()) return;
  ActivateLogic();
  UpdateTargetOpponent();
}

void BotCarLogic::OnFinishLineCrossed() {
  if (state != State::Finished) CarLogic::OnFinishLineCrossed();
}

float BotCarLogic::PlayerDistance() const {
  // Positive while the bot is ahead, negative while it trails, and also 0 when no human is
  // watched.
  return opponentLogic ? static_cast<float>(v.splineIndex - opponentLogic->SplineIndex()) : 0.0f;
}

BotCarLogic::Location BotCarLogic::PlayerLocation() const {
  if (!opponentLogic) return Location::Undefined;
  if (std::abs(v.laneOffset - opponentLogic->LaneOffset()) >= 1) return Location::Side;
  // Named from the bot's view: Front means the player is ahead of it. Equal indices count as
  // Behind.
  return v.splineIndex < opponentLogic->SplineIndex() ? Location::Front : Location::Behind;
}

void BotCarLogic::FixedUpdate() {
  SimulationStep();
  Drive();
  UpdateVisualization();
}

void BotCarLogic::Drive() {
  if (state == State::Undefined || state == State::Inactive || state == State::Ended) return;
  if (state != State::Running) return;
  float dt = Time::FixedDelta();
  opponentCheckTimer -= dt;
  if (opponentCheckTimer <= 0) UpdateTargetOpponent();
  if (HasReplay() && behavior != Behavior::AI) {
    UpdateBehavior();
    UpdateValuesFromData();
  } else {
    ShouldDrift();
    ShouldBoost();
  }
  UpdateLaneAvoidance();
}

void BotCarLogic::UpdateTargetOpponent() {
  opponentCheckTimer = 5;
  // Cleared first, so that a scan without human racers leaves none. Otherwise the human with the
  // lowest spline index, the one furthest back, is watched until the next scan in 5 seconds.
  opponentLogic = {};
  if (!race) return;
  for (const auto& racer : race->Racers()) {
    if (!racer || racer.Get() == this) continue;
    const auto& d = racer->Details();
    if (!d.IsLocalPlayer() && !d.IsRemotePlayer()) continue;
    if (!opponentLogic || racer->SplineIndex() < opponentLogic->SplineIndex()) opponentLogic = racer;
  }
}

void BotCarLogic::UpdateBehavior() {
  if (!inputData) return;
  float dt = Time::FixedDelta();
  float d = PlayerDistance();
  // Stores the change of the gap per step, whichever car leads; negative values mean the cars are
  // closing up.
  playerDistanceDelta.Add(std::abs(d) - lastDistance);
  lastDistance = std::abs(d);
  float raceTime = race ? race->RaceTime() : 0;
  const auto& times = inputData->raceTimes;
  timeOffsetTimer -= dt;
  if (timeOffsetTimer <= 0 && !times.empty()) {
    timeOffsetTimer = 1;
    timeIndex = FindLatestIndex(timeIndex, v.relativeSplinePosition, times);
    if (static_cast<size_t>(timeIndex) + 1 < times.size()) {
      const auto& a = times[timeIndex];
      const auto& b = times[timeIndex + 1];
      float span = b.splinePosition - a.splinePosition;
      // Clamped, and 0 for two entries at one position, so the throttle never sees NaN.
      float f = span > 0 ? Clamp01((v.relativeSplinePosition - a.splinePosition) / span) : 0.0f;
      // Recorded time at this position less the race time; positive means ahead of the recording.
      // Between entries at 100 (8 s) and 110 (9 s), a bot at 105 after 9 s gets 8.5 - 9 = -0.5.
      // Past the last pair the old offset stays.
      latestTimeOffset = a.data + (b.data - a.data) * f - raceTime;
    }
  }
  behaviorTimer -= dt;
  float opponentProgress = opponentLogic ? opponentLogic->GetRelativeProgress(startSplineIndex) : 0;
  // Scales a gain's distance from 1, reaching the full gain at amount 1.
  auto towards = [](float g, float amount) { return 1 + (g - 1) * std::min(amount, 1.0f); };
  switch (behavior) {
    case Behavior::MatchTime: {
      float o = latestTimeOffset;
      // Full correction from 2 seconds off; an offset of -0.5 gives 1 + 0.1 * 0.25 = 1.025.
      gainTarget = towards(o > 0 ? 0.9f : 1.1f, std::abs(o) * 0.5f);
      if (behaviorTimer <= 0 && opponentProgress < 0.65f && d < -20) {
        behavior = Behavior::Overtake;
        behaviorTimer = 7;
      }
      break;
    }
    case Behavior::Overtake: {
      float average = 0;
      for (size_t i = 0; i < playerDistanceDelta.Length(); ++i) average += playerDistanceDelta[i];
      if (playerDistanceDelta.Length() > 0) average /= static_cast<float>(playerDistanceDelta.Length());
      // More than 40 behind, the bot pushes fully. Nearer, the gain moves by 0.01 a step: down
      // while the gap shrinks quickly, up otherwise.
      gainTarget = d < -40 ? 1.1f : Clamp(gainTarget + (average < -0.15f ? -0.01f : 0.01f), 0.9f, 1.1f);
      if (d > 0) {
        behavior = Behavior::Maintain;
        behaviorTimer = 10;
      } else if (behaviorTimer <= 0) {
        behavior = Behavior::MatchTime;
        behaviorTimer = 5;
      }
      // Checked last, so a large time offset overrules a switch to Maintain made just above.
      if (std::abs(latestTimeOffset) >= 5) {
        behavior = Behavior::MatchTime;
        behaviorTimer = 5;
      }
      break;
    }
    case Behavior::Maintain: {
      // Aims for a lead of 20, with full correction from an error of 4: a lead of 22 gives 1 - 0.1
      // * 0.5 = 0.95.
      float e = d - 20;
      gainTarget = towards(e > 0 ? 0.9f : 1.1f, std::abs(e) * 0.25f);
      if (behaviorTimer <= 0) {
        behavior = Behavior::MatchTime;
        behaviorTimer = 5;
      }
      break;
    }
    case Behavior::ForcedLose: {
      float p = GetRelativeProgress(startSplineIndex);
      // The wanted lead shrinks from 50 at the start to 0 at 80% progress, then becomes 50 behind.
      // At 40% it is 25, so a lead of 50 gives e = 25 and a gain of 0.95.
      float w = p > 0.8f ? -50.0f : 50 * (1 - Clamp01(p / 0.8f));
      float lo = 0.9f;
      if (p > 0.85f)
        lo = Lerp(0.9f, 0.3f, Clamp01(p));
      else if (p > 0.5f)
        lo = Lerp(0.9f, 0.7f, Clamp01(p));
      // Past halfway the bot may no longer speed up above a gain of 1, while the lower limit
      // falls: at 90% progress it is 0.36.
      float hi = p > 0.5f ? 1.0f : 1.1f;
      float e = d - w;
      gainTarget = 1 + ((e > 0 ? lo : hi) - 1) * std::min(std::abs(e) / 50, 1.0f);
      break;
    }
    case Behavior::AI: break;
  }
  // Once the human is past 65%, overtaking and lead keeping end and the recording's pace takes
  // over.
  if (behavior != Behavior::ForcedLose && opponentProgress > 0.65f) behavior = Behavior::MatchTime;
}

void BotCarLogic::UpdateValuesFromData() {
  if (!inputData) return;
  float dt = Time::FixedDelta();
  float raceTime = race ? race->RaceTime() : 0;
  const auto& lanes = inputData->targetLanes;
  // Drive checks HasReplay first, which keeps both lists filled; for an empty one the search would
  // return -1, an invalid index.
  laneIndex = FindLatestIndex(laneIndex, v.relativeSplinePosition, lanes);
  if (!v.lockTargetLane) {
    float recorded = lanes[laneIndex].data;
    // Over the first 2 seconds the lane blends from the start position to the recorded one,
    // halfway after 1 second, so the car does not jump sideways.
    v.targetLane = raceTime < 2 ? LerpUnclamped(startingLane, recorded, Clamp01(raceTime * 0.5f)) : recorded;
  }
  throttleGain.Update(gainTarget, dt);
  const auto& flags = inputData->controlFlags;
  flagsIndex = FindLatestIndex(flagsIndex, v.relativeSplinePosition, flags);
  PacketFlags f = flags[flagsIndex].data;
  // Air control follows the flag both on and off; the boost, nitro and drift flags below only
  // start something.
  v.airControlEngaged = f.Has(PacketBits::AirControl);
  if (v.activeBoost >= 0 && f.Has(PacketBits::Boost)) TriggerTrackBoost();
  if (!IsNitroing() && f.Has(PacketBits::Nitro)) RequestNitroStart();
  if (!IsDrifting() && f.Has(PacketBits::Drift))
    if (const auto* corner = FeatureAt(v.nextCorner)) StartDrifting(static_cast<CornerDirection>(DriftDirection(*corner)));
}

void BotCarLogic::ShouldDrift() {
  if (const auto* corner = FeatureAt(v.activeCorner)) {
    if (Airborne()) v.airControlEngaged = true;
    // Renewed on every step inside the corner, so the drift request stays current until the corner
    // ends and the branch below cancels it.
    v.driftStartTimestamp = static_cast<float>(Time::Now());
    v.driftRequestDirection = static_cast<CornerDirection>(DriftDirection(*corner));
  } else if (IsDrifting()) {
    v.airControlEngaged = false;
    CancelDrifting();
  }
}

void BotCarLogic::ShouldBoost() {
  if (Airborne() || IsInCorner() || IsNitroing() || v.nitroAmount < carData.nitroActivationLimit) return;
  // The spline-length comparison makes every corner ahead "too close": the bot fires only after the last one.
  if (const auto* next = FeatureAt(v.nextCorner);
      next && (next->splineStart - v.relativeSplinePosition) / track->Length() < 25)
    return;
  Vec3 aim = v.futureReadout.point + v.futureReadout.right * v.targetLane - PhysicsSphere()->Position();
  aim.y = 0;
  Vec3 h = Heading();
  h.y = 0;
  // Compared flat, so slopes do not count. A zero-length vector has no direction to compare and is
  // accepted as aligned.
  if (SqrMagnitude(aim) == 0 || SqrMagnitude(h) == 0 || Angle(aim, h) < 1) RequestNitroStart();
}

void BotCarLogic::UpdateLaneAvoidance() {
  float dt = Time::FixedDelta();
  if (laneCorrectTimer) {
    *laneCorrectTimer -= dt;
    // Rises from 0 to 1 over the first quarter second of the 3: with 2.9 left it is 0.4.
    float t = Clamp01((3 - *laneCorrectTimer) * 4);
    if (opponentLogic && !v.lockTargetLane)
      v.targetLane = LerpUnclamped(v.targetLane, opponentLogic->LaneOffset() + laneCorrectSign * 2.5f, t);
    if (*laneCorrectTimer <= 0 || !opponentLogic || std::abs(PlayerDistance()) >= 11) {
      laneCorrectTimer.reset();
      laneCorrectDelayTimer = 0;
    }
    return;
  }
  auto body = SharedLogic()->ColliderBody();
  // Contact must add up to 0.25 seconds before the bot steers aside, and fades at twice that rate
  // when apart. Being hit by a player behind does not count.
  if (body && body->IsCollidingWithPlayer() && PlayerLocation() != Location::Behind)
    laneCorrectDelayTimer += dt;
  else
    laneCorrectDelayTimer = std::max(0.0f, laneCorrectDelayTimer - 2 * dt);
  if (laneCorrectDelayTimer >= 0.25f && opponentLogic) {
    // Keeps to the side the bot is already on: at lane 1.5 beside a player at 1, it heads for 3.5.
    laneCorrectSign = v.laneOffset >= opponentLogic->LaneOffset() ? 1.0f : -1.0f;
    laneCorrectTimer = 3;
  }
}

}  // namespace dravik
