// Putting the car somewhere: the grid, free slots, respawns behind the local player's fade, the stuck
// check, and parking after the finish.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "simulation/car/car_colliders.h"
#include "simulation/car/car_logic.h"
#include "simulation/car/shared_car_logic.h"
#include "toolbox/core/layers.h"

namespace dravik {

// Placement runs through the vector overload of SetPosition, which moves the sphere and owner
// together, clears motion and re-reads the track; the spline overload first looks for a free slot
// across the road. Lethal ground and lack of progress both go to Respawn, which places other cars
// at once and sends the local player through a fade that calls RespawnAtBlack. Respawn sets
// v.isRespawning and refuses new requests until a placement or EndRespawnView clears it. Parking
// is separate: it steps the spot's state and drives the sphere directly.
void CarLogic::SetPosition(float splinePosition) {
  CarTrack::Reading r = track->Read(splinePosition);
  float h = r.halfWidth;
  float radius = ColliderRadius();
  uint32_t mask = Layers::CarBodyCollisionLayerMask();
  auto ownBody = SharedLogic()->ColliderBody();
  auto isFree = [&](Vec3 p) {
    for (const auto& c : Physics::OverlapSphere(p, radius, mask, false))
      if (!ownBody || &c->Owner() != &ownBody->Owner()) return false;
    return true;
  };
  float lane = 0;
  // Tries the centre, then right before left at each distance: with a half width of 5 the lanes
  // are 0, 2, -2, 4, -4. If all are taken, lane stays 0 and the car is placed in the centre
  // regardless.
  for (float s : {0.0f, 0.4f, 0.8f}) {
    if (isFree(r.point + r.right * h * s)) {
      lane = h * s;
      break;
    }
    if (isFree(r.point - r.right * h * s)) {
      lane = -h * s;
      break;
    }
  }
  SetPosition(r.point + r.right * lane, lane, r.direction, r.normal, false);
}

void CarLogic::SetPosition(Vec3 position, float lanePosition, Vec3 forward, std::optional<Vec3> normal,
                           bool initialPosition) {
  auto sphere = PhysicsSphere();
  Quat rotation = CarHeadingRotation(forward);
  Vec3 lift = sphere->Radius() * normal.value_or(axis::UP);
  sphere->SetPosition(position + lift);
  Owner().SetPositionAndRotation(position + lift, rotation);
  // Must follow the rotation above, because it stores the current heading as previousRight; the
  // next turning step would otherwise read the placement as a sharp turn.
  ClearPhysicsState();
  v.isRespawning = false;
  if (!v.lockTargetLane) v.targetLane = lanePosition;
  v.laneOffset = lanePosition;
  if (track) {
    v.relativeSplinePosition = track->NearestParameter(position);
    v.splineIndex = track->ClosestApproxIndex(v.relativeSplinePosition);
    if (initialPosition) startSplineIndex = v.splineIndex;
    v.readout = track->Read(v.relativeSplinePosition);
    v.futureReadout = v.readout;
  }
  // The stamp lies in the future: LogicStuck waits until more than 1 s past it, so the first check
  // after a placement comes just over 3 s later.
  v.stuckCheckTimestamp = static_cast<float>(Time::Now()) + STUCK_RESPAWN_COOLDOWN;
  v.stuckSplinePosition = v.relativeSplinePosition;
}

void CarLogic::ClearPhysicsState() {
  StopNitro();
  v.inJump = false;
  v.airTime = 0;
  v.jumpMaxAltitude = 0;
  v.driftStartTimestamp = -1;
  v.driftCancelTimestamp = -1;
  v.flipRequestedTimestamp = -1;
  // A placement ends the drift, so its progress goes too.
  v.cornerProgress = 0;
  v.speedSmooth = 0;
  v.targetLaneForceOffset = 0;
  auto sphere = PhysicsSphere();
  sphere->SetVelocity(Vec3(0));
  sphere->Body()->SetAngularVelocity(Vec3(0));
  v.previousRight = Heading();
}

float CarLogic::GetRespawnLocationOnSpline() const {
  float t = v.readout.t;
  // Both bounds are strict. With a stretch starting at 100 and a respawn point at 130, a car at
  // 110 goes to 130, while one at 100 or outside the stretch keeps its own position.
  for (const auto& f : track->Features())
    if (f.kind == CarTrack::Feature::Kind::Unsafe && f.splineStart < t && t < f.respawnPointOnSpline)
      return f.respawnPointOnSpline;
  return t;
}

void CarLogic::Respawn(std::optional<float> splineLocation, std::function<bool()> customDelay) {
  // Only a running car respawns: a finished car in a kill volume must not black out the results.
  RespawnCause cause = std::exchange(respawnCause, RespawnCause::KillPlane);
  if (v.isRespawning || state != State::Running || !track) return;
  v.isRespawning = true;
  respawns.push_back({cause, v.relativeSplinePosition, Position()});
  if (!IsLocalPlayer()) {
    // Placed at once, where it is read or past the unsafe stretch: never behind itself, so it has no
    // feature to take again. The features show the local player's drive and stay as they are.
    SetPosition(GetRespawnLocationOnSpline());
    return;
  }
  respawnTask = StartTask(task_RespawnBehindFade(splineLocation, std::move(customDelay)));
}

void CarLogic::ResetFeaturesBehind(float from) {
  for (size_t i = 0; i < track->Features().size(); ++i) {
    const auto& f = track->Features()[i];
    // Going back from 260 to 200 resets a feature that starts at 230, but not one at exactly 200
    // or 260. A respawn point ahead of the car resets nothing.
    if (from < f.splineStart && f.splineStart < v.relativeSplinePosition) {
      track->ResetFeature(static_cast<int>(i), Details().PlayerId().value_or(""), IsLocalPlayer());
      ForgetBoost(f.boostId);
    }
  }
}

void CarLogic::RespawnAction(std::optional<float> splineLocation) {
  float t = splineLocation.value_or(GetRespawnLocationOnSpline());
  // Has to run before SetPosition, which overwrites the spline position that marks the far end of
  // the reset range.
  ResetFeaturesBehind(t);
  SetPosition(t);
  if (auto view = SharedLogic()->View()) view->ResetVisualization();
}

void CarLogic::EndRespawnView() {
  // No placement happens on this path to clear the flag, and while it stays set Respawn ignores
  // every request.
  v.isRespawning = false;
  if (race) {
    race->SetRespawnView(false);
    race->SetScreenFade(0);
  }
}

bool CarLogic::RespawnAtBlack(std::optional<float> splineLocation) {
  if (state != State::Running) {
    // The car finished or stopped while the screen went black: nothing to place, the view comes back.
    EndRespawnView();
    return false;
  }
  RespawnAction(splineLocation);
  if (race) race->SetRespawnView(false);
  return true;
}

Task CarLogic::task_RespawnBehindFade(std::optional<float> splineLocation, std::function<bool()> customDelay) {
  const float FADE = 0.2f;
  if (race) race->SetRespawnView(true);
  Ref<CarLogic> self(this);
  // The race's fader, when it has one, holds the black until the car is moving again. A car that
  // stopped before the black was put nowhere: nothing crashed, and the fade back is all there is.
  auto placed = std::make_shared<bool>(false);
  if (race && race->FadeForRespawn(
                  FADE, [self, splineLocation, placed] { *placed = self && self->RespawnAtBlack(splineLocation); },
                  [self, customDelay] { return !self || self->state != State::Running || !customDelay || customDelay(); },
                  [self, placed] { if (*placed && self && self->race) self->race->OnCrashed(); }))
    co_return;
  for (float t = 0; t < FADE; t += Time::UnscaledDelta()) {
    if (race) race->SetScreenFade(t / FADE);
    co_await NextFrame{};
  }
  // The loop stops short of full black: with 0.06 s frames its last value is 0.9.
  if (race) race->SetScreenFade(1);
  // On false, EndRespawnView has already set the fade to 0, so there is nothing left to undo.
  if (!RespawnAtBlack(splineLocation)) co_return;
  while (customDelay && !customDelay() && state == State::Running) co_await NextFrame{};
  if (race) race->OnCrashed();
  for (float t = 0; t < FADE; t += Time::UnscaledDelta()) {
    if (race) race->SetScreenFade(1 - t / FADE);
    co_await NextFrame{};
  }
  if (race) race->SetScreenFade(0);
}

void CarLogic::LogicUnsafes() {
  // A car in the air passes over a lethal stretch unharmed until it touches the ground.
  if (!v.groundHit) return;
  const auto* unsafe = FeatureAt(ActiveFeature(CarTrack::Feature::Kind::Unsafe, v.readout.t));
  if (unsafe && unsafe->lethal) {
    respawnCause = RespawnCause::Lethal;
    Respawn(std::nullopt, nullptr);
  }
}

void CarLogic::LogicStuck() {
  if (state != State::Running) return;
  float now = static_cast<float>(Time::Now());
  if (now - v.stuckCheckTimestamp <= STUCK_RESPAWN_DELAY) return;
  v.stuckCheckTimestamp = now;
  if (v.relativeSplinePosition - v.stuckSplinePosition <= v.stuckSplineLimit) {
    // Switches the check off, since no time exceeds this stamp; the next SetPosition arms it
    // again.
    v.stuckCheckTimestamp = std::numeric_limits<float>::max();
    respawnCause = RespawnCause::Stuck;
    Respawn(std::nullopt, nullptr);
  } else {
    v.stuckSplinePosition = v.relativeSplinePosition;
  }
}

void CarLogic::LogicParking() {
  using S = ParkingSpot::State;
  auto sphere = PhysicsSphere();
  float dt = Time::FixedDelta();
  if (parkingSpot && (parkingSpot->state == S::Approach || parkingSpot->state == S::Parking)) {
    Vec3 p = sphere->Position();
    auto flatSq = [&](Vec3 a) {
      Vec3 d = a - p;
      d.y = 0;
      return SqrMagnitude(d);
    };
    // Skips the approach point once the spot itself is nearer, so the car does not turn back for
    // it.
    if (parkingSpot->state == S::Approach && flatSq(parkingSpot->position) < flatSq(parkingSpot->approach))
      parkingSpot->state = S::Parking;
    Vec3 aim = parkingSpot->state == S::Approach ? parkingSpot->approach : parkingSpot->position;
    Vec3 toAim = aim - p;
    toAim.y = 0;
    Vec3 direction = Magnitude(toAim) > 0.00001f ? Normalize(toAim) : Vec3(0);
    float turnRate = parkingSpot->state == S::Approach ? 55.0f : 70.0f;
    if (!parkingAngle) parkingAngle.emplace(1.5f, 0.0f);
    parkingAngle->Update(turnRate, dt);
    if (SqrMagnitude(direction) > 0)
      Owner().SetRotation(RotateTowards(Owner().Rotation(), CarHeadingRotation(direction), parkingAngle->Value() * dt));
    // Replaces the whole velocity, so the car follows its nose at a constant pace without sliding.
    sphere->SetVelocity(Heading() * PARKING_SPEED_LIMIT);
    // Squared distance: a target counts as reached within 1.5 units, height ignored.
    if (flatSq(aim) < 2.25f) parkingSpot->state = parkingSpot->state == S::Approach ? S::Parking : S::Parked;
    return;
  }
  ApplyBrakeForce();
  // 36 is PARKING_SPEED_LIMIT squared, so steering takes over once braking has brought the car
  // below parking pace. A parked car also ends up here and keeps braking.
  if (parkingSpot && parkingSpot->state == S::Breaking && SqrMagnitude(sphere->Velocity()) < 36)
    parkingSpot->state = S::Approach;
}

void CarLogic::ApplyBrakeForce() {
  auto sphere = PhysicsSphere();
  if (v.groundHit) {
    Quat rotation = Owner().Rotation();
    Vec3 local = Inverse(rotation) * sphere->Velocity();
    // Local x is forward: braking may stop the car but never roll it backwards, and zeroing z
    // removes sideways slip.
    local.x = std::max(local.x, 0.0f);
    local.z = 0;
    sphere->SetVelocity(rotation * local);
    // Adds to the drag the sphere already has, about 0.044 per 1/45 s step.
    sphere->SetDrag(sphere->Drag() + 2 * Time::FixedDelta());
  } else {
    sphere->AddForce(-axis::UP * carData.downForce, ForceMode::Acceleration);
  }
}

}  // namespace dravik
