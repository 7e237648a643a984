// The lateral half of the step: heading, lanes, sideways grip, drifts and the corner lane push.
#include <cmath>

#include "engine/core/time.h"
#include "simulation/car/car_colliders.h"
#include "simulation/car/car_logic.h"
#include "simulation/car/shared_car_logic.h"
#include "simulation/track/track_feature.h"

namespace dravik {
namespace {

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// A pure turn about world up whose x axis points along the horizontal direction, built from atan2 so
// that a heading of −x never flips the car.
Quat YawTo(Vec3 direction) {
  Vec3 d = Flat(direction);
  if (SqrMagnitude(d) < 1e-12f) return IDENTITY;
  return AngleAxis(std::atan2(-d.z, d.x) * RAD2DEG, axis::UP);
}

}  // namespace

void CarLogic::StartDrifting(CornerDirection direction) {
  v.driftStartTimestamp = static_cast<float>(Time::Now());
  v.driftRequestDirection = direction;
}

void CarLogic::CancelDrifting() {
  v.driftRequestDirection = CornerDirection::Undefined;
  v.driftStartTimestamp = -1;
  v.driftCancelTimestamp = -1;
  v.cornerProgress = 0;
}

void CarLogic::StartFlipping() { v.flipRequestedTimestamp = static_cast<float>(Time::Now()); }

void CarLogic::ForceMove(float direction) {
  float d = direction >= 0 ? 1.0f : -1.0f;
  v.targetLaneForceOffset += 0.1f * d;
  PhysicsSphere()->AddForce(v.readout.right * d * 100.0f, ForceMode::Acceleration);
}

void CarLogic::LogicTurning(float speed) {
  if (state == State::ReadyToLaunch || state == State::Launching) return;
  auto sphere = PhysicsSphere();
  auto shared = SharedLogic();
  float dt = Time::FixedDelta();
  Vec3 position = sphere->Position();

  Vec3 o = Flat(v.readout.point - position);
  v.laneOffset = -Sign(glm::dot(o, v.readout.right)) * Magnitude(o);
  if (glm::dot(o, v.readout.right) == 0) v.laneOffset = 0;
  v.dravikAmount = std::max(std::abs(v.laneOffset) - v.readout.halfWidth, 0.0f);

  if (!shared->ColliderBody()->IsColliding() && std::abs(v.targetLaneForceOffset) > 0.01f) {
    float t = Clamp01(dt * 10);
    float s = 3 * t * t - 2 * t * t * t;
    v.targetLaneForceOffset *= 1 - s;
  }

  Vec3 flatVelocity = Flat(sphere->Velocity());
  Vec3 h = Heading();
  Vec3 p = v.futureReadout.point + v.futureReadout.right * v.laneOffset;
  Vec3 q = v.futureReadout.point + v.futureReadout.right * (v.targetLane + v.targetLaneForceOffset);
  Quat follow = YawTo(p - position);
  Quat target = YawTo(q - position);

  v.rotationDelta = 24 * SignedAngle(Flat(h), Flat(v.previousRight), axis::UP);
  v.futureAngleSmooth.Update(SignedAngle(Flat(v.futureReadout.direction), Flat(v.previousFuture), axis::UP), dt);
  v.previousRight = h;
  v.previousFuture = v.futureReadout.direction;

  float driftTarget = 0;
  const auto* corner = FeatureAt(v.activeCorner);
  if (IsDrifting() && v.groundHit && corner) {
    int wanted = DriftDirection(*corner);
    if (wanted != static_cast<int>(v.driftRequestDirection)) {
      CancelDrifting();
      OnDriftWrongDirection();
    } else {
      // The drift's reading follows the inverted controls; the sign factor turns it back, so the car
      // slides the same way through the corner in both settings.
      float sign = TrackCorner::invertedDrift ? 1.0f : -1.0f;
      float base = (touchHeld ? 5.0f : 20.0f) * static_cast<float>(wanted) * sign;
      float curve = shared->VisualDriftCurve().Evaluate(v.futureAngleSmooth.Value() * (touchHeld ? 30.0f : 15.0f));
      driftTarget = Clamp(base - curve, -45, 45);
      OnDriftSuccess();
    }
  }
  v.extraDrift.Update(driftTarget, dt);

  const auto& sv = carData.base.staticValues;
  float a = Clamp01(v.airTime * sv.AirSteerLerpSpeed());
  float airFactor = 1 + (sv.AirSteering() - 1) * a;
  Quat rotation = Slerp(Owner().Rotation(), follow, Clamp01(dt * 6 * airFactor));
  if (v.groundHit) rotation = Slerp(rotation, target, Clamp01(carData.steering * dt));
  Owner().SetRotation(rotation);

  Vec3 local = Inverse(rotation) * sphere->Velocity();
  local.z *= v.velocitySuppress - 0.001f * Magnitude(flatVelocity);
  sphere->SetVelocity(rotation * local);
  (void)speed;
}

void CarLogic::LogicCorner() {
  float now = static_cast<float>(Time::Now());
  const auto* corner = FeatureAt(v.activeCorner);
  if (IsDrifting()) {
    bool left = !corner && v.cornerProgress > 0;
    bool timedOut = false;
    if (!v.groundHit || !corner) {
      if (v.driftCancelTimestamp < 0) v.driftCancelTimestamp = now;
      timedOut = now - v.driftCancelTimestamp > DRIFT_CANCEL_TIME;
    } else {
      v.driftCancelTimestamp = -1;
    }
    if (left || timedOut) {
      CancelDrifting();
    } else if (corner) {
      float span = corner->splineEnd - corner->splineStart;
      float progress = span > 0 ? (v.readout.t - v.prevSplinePosition) / span : 0;
      GiveNitro(progress * corner->featureLength * carData.base.staticValues.NitroDriftGain() * carData.nitroGainDrift);
      v.cornerProgress += progress;
    }
  } else if (corner && corner->autoTrigger) {
    v.driftStartTimestamp = now;
    v.driftRequestDirection = static_cast<CornerDirection>(DriftDirection(*corner));
  }

  // A car that does not drift is carried to the outside of the corner. The push follows the way the
  // road turns, not the drift controls: a player's setting must not move the cars, which every
  // device of a room simulates alike.
  if (corner) {
    float angle = Angle(Flat(v.futureReadout.direction), Flat(v.readout.direction));
    if (!v.lockTargetLane) {
      float limit = v.readout.halfWidth + v.dravikRange;
      v.targetLane = Clamp(v.targetLane + angle * (IsDrifting() ? 0.0f : 0.05f) * static_cast<float>(corner->direction),
                           -limit, limit);
    }
  }
}

}  // namespace dravik
