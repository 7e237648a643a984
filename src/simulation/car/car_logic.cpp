/*
 * Runs one car's race simulation on its physics sphere, from setup through launch, laps and finish
 * to parking. FixedUpdate drives it: SimulationStep probes the ground, finds the car's place on
 * the track spline, refreshes the active features, then runs the turning, throttle, jump, nitro
 * and other stages, and a packet of the result goes to the view if there is one. The state field
 * decides how much of a step runs, and v holds the values the stages share, so the order of the
 * stages matters. Features are passed around as indices into the track's list, with -1 for none.
 */
#include "simulation/car/car_logic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "simulation/car/car_colliders.h"
#include "simulation/car/car_room_stream.h"
#include "simulation/car/shared_car_logic.h"
#include "simulation/track/track_feature.h"
#include "toolbox/core/platform_helper.h"
#include "toolbox/core/layers.h"

namespace dravik {

using Kind = CarTrack::Feature::Kind;

// Builds a right-handed frame with x along forward and y as close to up as a right angle allows.
// On a climb with forward (0.6, 0.8, 0) and up (0, 1, 0), y becomes (-0.8, 0.6, 0). A zero forward
// gives the identity; an up parallel to forward falls back to world up, and a vertical forward to
// axis::FORWARD, so the cross product never gets two parallel vectors.
Quat CarHeadingRotation(Vec3 forward, Vec3 up) {
  Vec3 x = Normalize(forward);
  if (SqrMagnitude(x) < EPSILON) return IDENTITY;
  Vec3 y = Normalize(up - x * glm::dot(up, x));
  if (SqrMagnitude(y) < EPSILON) y = Normalize(axis::UP - x * glm::dot(axis::UP, x));
  if (SqrMagnitude(y) < EPSILON) y = axis::FORWARD;
  Vec3 z = glm::cross(x, y);
  return Normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Ref<SharedCarLogic> CarLogic::SharedLogic() const { return Owner().Get<SharedCarLogic>(); }

Ref<CarColliderSphere> CarLogic::PhysicsSphere() const {
  auto shared = SharedLogic();
  return shared ? shared->PhysicsSphere() : Ref<CarColliderSphere>();
}

Vec3 CarLogic::Velocity() const { return Running() ? PhysicsSphere()->Velocity() : Vec3(0); }
Vec3 CarLogic::Position() const { return PhysicsSphere()->Position(); }
float CarLogic::ColliderRadius() const { return PhysicsSphere()->Radius(); }

bool CarLogic::IsCollectingNitro() const { return Time::Now() - v.nitroCollectTimestamp < 0.75; }

// While the lane is locked a request is dropped, not kept for later.
void CarLogic::SetTargetLane(float lane) {
  if (!v.lockTargetLane) v.targetLane = lane;
}

int CarLogic::DriftDirection(const CarTrack::Feature& corner) {
  return TrackCorner::invertedDrift ? -corner.direction : corner.direction;
}

int CarLogic::CornerDirectionHere() const {
  const auto* corner = FeatureAt(v.activeCorner);
  return corner ? DriftDirection(*corner) : 0;
}

// The corner's own direction, without the sign flip that DriftDirection applies when invertedDrift
// is set.
int CarLogic::CornerTurnHere() const {
  const auto* corner = FeatureAt(v.activeCorner);
  return corner ? corner->direction : 0;
}

bool CarLogic::DriftSuccess() const { return v.activeCorner >= 0 && track && track->CornerDriftSucceeded(v.activeCorner); }

// Use is remembered by boostId and not by feature index, so features that share an id are spent
// together.
bool CarLogic::IsOnFreshTrackBoost() const {
  const auto* boost = FeatureAt(v.activeBoost);
  return boost && std::find(v.usedBoosts.begin(), v.usedBoosts.end(), boost->boostId) == v.usedBoosts.end();
}

bool CarLogic::IsFeatureOpen(RaceFeature feature) const {
  if (!race || !race->IsSessionActive()) return false;
  if (feature == RaceFeature::BoostOff) return true;
  return !race->IsFeatureLocked(feature);
}

// Accepts the -1 that ActiveFeature returns and answers nullptr for it, as it does without a track
// or past the end of the list, so callers test the pointer and not the index.
const CarTrack::Feature* CarLogic::FeatureAt(int index) const {
  if (!track || index < 0) return nullptr;
  auto features = track->Features();
  return static_cast<size_t>(index) < features.size() ? &features[index] : nullptr;
}

int CarLogic::ActiveFeature(Kind kind, float p, int* upcoming) const {
  if (upcoming) *upcoming = -1;
  if (!track) return -1;
  auto features = track->Features();
  int next = -1;
  for (size_t i = 0; i < features.size(); ++i) {
    const auto& f = features[i];
    if (f.kind != kind) continue;
    if (f.splineStart < p && p <= f.splineEnd) {
      if (upcoming) *upcoming = static_cast<int>(i);
      return static_cast<int>(i);
    }
    // Comparing starts finds the nearest feature ahead even when the list is not sorted along the
    // track.
    if (p < f.splineStart && (next < 0 || f.splineStart < features[next].splineStart)) next = static_cast<int>(i);
  }
  if (upcoming) *upcoming = next;
  return -1;
}

// Leaves the car in ReadyToLaunch with a kinematic sphere; ActivateLogic later frees it. The data,
// details and track are stored first because the steps below read them, and v is reset before
// anything is written into it.
void CarLogic::InitializeSimulation(Setup setup) {
  carData = std::move(setup.data);
  logicId = logicIdCounter++;
  details = std::move(setup.details);
  track = std::move(setup.track);
  race = std::move(setup.race);
  state = State::ReadyToLaunch;
  auto sphere = PhysicsSphere();
  v = LogicValues{};
  v.defaultDrag = sphere->Drag();
  v.groundHit = GroundContact{setup.startPosition, axis::UP, 0};
  v.velocitySuppress = carData.sidewaysSuppress;
  v.dravikRange = track ? track->LaneRange() : 0;
  // One unit of track length as a fraction of the spline: a track 800 long gives 0.00125. Without
  // a usable length the limit is the whole spline, which also avoids dividing by zero.
  v.stuckSplineLimit = track && track->Length() > 0 ? 1 / track->Length() : 1;
  v.records.Add({setup.startPosition, Vec3(0), 0});
  auto view = SharedLogic()->View();
  v.wheelCount = view ? view->WheelCount() : SharedCarLogic::WHEEL_COUNT;

  auto shared = SharedLogic();
  // The id becomes part of the hull's object name, and hulls key their contacts by that name, so a
  // car without a player id uses its logicId to stay distinct.
  shared->ColliderBody()->Initialize(shared, sphere, Details().PlayerId().value_or(std::to_string(logicId)));
  // A mass of zero or less keeps the sphere's reference mass. A mass of 30 raises the limit on
  // vertical contact impulse to 30 / 25 * 275 = 330.
  sphere->Initialize(IsLocalPlayer(), OwnerRef(), shared->ColliderBody(), carData.hiddenStats.mass);
  sphere->SetKinematic(true);

  SetPosition(setup.startPosition, setup.lanePosition, setup.forward, std::nullopt, true);

  if (track) {
    auto features = track->Features();
    for (size_t i = 0; i < features.size(); ++i) {
      if (features[i].kind == Kind::Goal && features[i].isTarget && v.goal < 0) v.goal = static_cast<int>(i);
      if (features[i].kind == Kind::Checkpoint) v.checkpoints.push_back(static_cast<int>(i));
    }
    // LogicCheckpoints walks this list front to back, so it has to run along the track. Equal
    // starts are ordered by index because std::sort does not keep the order of ties.
    std::sort(v.checkpoints.begin(), v.checkpoints.end(),
              [&](int a, int b) { return features[a].splineStart < features[b].splineStart || (features[a].splineStart == features[b].splineStart && a < b); });
  }
  v.requiredLaps = race ? race->RequiredLaps() : 1;
  v.currentLap = 1;
  initialized = true;
}

const PlayerDetails& CarLogic::Details() const {
  // A car announced by its room may be looked at before its simulation is set up: it reads as nobody yet.
  static const PlayerDetails NOBODY(std::nullopt, -1, PlayerDetails::Type::Undefined, nullptr, nullptr);
  return details ? *details : NOBODY;
}

// Takes over the whole logical state, including the logicId, but does not touch this car's sphere:
// its position, velocity and kinematic flag are not copied here.
void CarLogic::InitCopy(const CarLogic& other) {
  carData = other.carData;
  logicId = other.logicId;
  details = other.details;
  track = other.track;
  race = other.race;
  state = other.state;
  v = other.v;
  startSplineIndex = other.startSplineIndex;
  parkingSpot = other.parkingSpot;
  // A car taken over inside a mud pit keeps crawling through it.
  mudpit = other.mudpit;
  initialized = true;
}

// The state is Inactive before OnLaunch runs, and SimulationStep does nothing in that state. A
// launch boost of 0.1 or less is not given at all.
void CarLogic::Launch() {
  v.nitroCooldownTimestamp = static_cast<float>(Time::Now()) + NITRO_START_COOLDOWN;
  float boost = GetLaunchBoostValue() * carData.base.staticValues.PerfectStartNitro();
  if (boost > 0.1f) GiveBoost(BoostSource::Minigame, boost, carData.minigameBoostModifier);
  state = State::Inactive;
  OnLaunch();
}

void CarLogic::ActivateLogic() {
  auto sphere = PhysicsSphere();
  sphere->SetCollidersEnabled(true);
  sphere->SetKinematic(false);
  // The stuck check starts afresh from here, so time spent waiting before activation does not
  // count towards a respawn.
  v.stuckCheckTimestamp = static_cast<float>(Time::Now()) + STUCK_RESPAWN_COOLDOWN;
  v.stuckSplinePosition = v.relativeSplinePosition;
  state = State::Running;
}

void CarLogic::Stop() {
  if (state == State::Finished) return;
  CancelDrifting();
  StopNitro();
  // A car finishing inside a boost must not keep its flames and boost sound.
  v.activeBoosts.clear();
  v.rotationDelta = 0;
  state = State::Finished;
}

// The early return means the race hears of a finish once and one parking spot is reserved. A car
// already put in Finished by Stop alone also returns here, without either.
void CarLogic::OnFinishLineCrossed() {
  if (state == State::Finished) return;
  Stop();
  if (race) {
    race->OnCrossedFinishLine(Details());
    parkingSpot = race->ReserveParkingSpot();
  }
}

// Measured in spline indices between the start and the goal: from 10 to 210, index 60 gives 50 /
// 200 = 0.25. A car behind its start reads 0. NextLap sets splineIndex back to 0, so this is
// progress within the lap, not over the race.
float CarLogic::GetRelativeProgress(int startIndex) const {
  if (!track || v.goal < 0) return 0;
  int goalIndex = track->ClosestApproxIndex(track->Features()[v.goal].splineStart);
  if (goalIndex == startIndex) return 0;
  return Clamp01(static_cast<float>(v.splineIndex - startIndex) / static_cast<float>(goalIndex - startIndex));
}

// The recorded magnitudes leave out the vertical part, so falling or jumping does not raise the
// average.
float CarLogic::GetRecentAverageSpeed() const {
  if (v.records.Length() == 0) return 0;
  float sum = 0;
  for (size_t i = 0; i < v.records.Length(); ++i) sum += v.records[i].zxMagnitude;
  return sum / static_cast<float>(v.records.Length());
}

VisualizationPacket CarLogic::GenerateCurrentUpdateData() const {
  VisualizationPacket p;
  auto sphere = PhysicsSphere();
  p.common.splinePosition = v.relativeSplinePosition;
  p.common.physicsPosition = sphere->Position();
  p.common.physicsVelocity = sphere->Velocity();
  p.common.physicsOrientation = Owner().Rotation();
  p.common.airborne = Airborne();
  p.common.airControlEngaged = v.airControlEngaged;
  p.common.boostEngaged = IsBoosting();
  p.common.nitroEngaged = IsNitroing();
  p.common.nitroCollected = IsCollectingNitro();
  p.common.driftEngaged = IsDrifting() && IsInCorner();
  p.common.flipEngaged = IsFlipping();
  p.ghost.trackNormal = v.groundHit ? v.groundHit->normal : axis::UP;
  p.ghost.rotationDelta = v.rotationDelta;
  // The lane force adds at most 20 either way: an offset of 0.5 adds 10, and an offset of 3 adds
  // 20 instead of 60.
  p.ghost.visualDrift = v.extraDrift.Value() + Clamp(20 * v.targetLaneForceOffset, -20, 20);
  p.ghost.dravikAmount = v.dravikAmount;
  p.room.targetLane = v.targetLane;
  auto minigame = v.activeBoosts.find(BoostSource::Minigame);
  p.room.boostModifier = minigame != v.activeBoosts.end() ? minigame->second.multiplier : 1;
  p.local.timestamp = static_cast<float>(Time::Realtime());
  p.local.finishLineCrossed = state == State::Finished;
  p.local.cornerDrifting = p.common.driftEngaged;
  p.local.groundHit = v.groundHit;
  return p;
}

void CarLogic::UpdateVisualization() const {
  if (!initialized) return;
  auto shared = SharedLogic();
  if (auto view = shared ? shared->View() : Ref<CarView>()) view->SetUpdateData(GenerateCurrentUpdateData());
}

// The packet is sent even when the step returned early, so the view keeps getting data while the
// car waits or parks.
void CarLogic::FixedUpdate() {
  SimulationStep();
  UpdateVisualization();
}

void CarLogic::OnDestroy() { respawnTask.Stop(); }

// Gives two answers: closest is the ground anywhere within reach of the long ray, while
// v.groundHit is set only when it is near enough to count as standing on it. With a radius of 1,
// ground 3 below fills closest but leaves v.groundHit empty.
void CarLogic::GroundRay(std::optional<GroundContact>& closest) {
  auto sphere = PhysicsSphere();
  float r = sphere->Radius();
  // The car's own hull lies on a layer the mask leaves out, so the nearest hit is the ground; a
  // nearest-hit query allocates nothing. Most steps the car is on the ground, and the short ray that
  // finds it walks far less of the track's mesh; only in the air does the long one measure the height.
  const float GROUNDED = r * 1.45f;
  auto hit = Physics::Raycast(sphere->Position(), -axis::UP, GROUNDED, Layers::CarCollisionLayerMask(), false);
  if (!hit) hit = Physics::Raycast(sphere->Position(), -axis::UP, GROUNDED + 10, Layers::CarCollisionLayerMask(), false);
  closest.reset();
  if (hit) closest = GroundContact{hit->point, hit->normal, hit->distance};
  if (closest && closest->distance < GROUNDED)
    v.groundHit = closest;
  else
    v.groundHit.reset();
}

// Works from v.readout.t, which SimulationStep refreshes only after this call, so features are
// looked up at the position read in the previous step.
void CarLogic::UpdateFeatures() {
  int before = v.activeBoost;
  v.activeCorner = ActiveFeature(Kind::Corner, v.readout.t, &v.nextCorner);
  v.activeBoost = ActiveFeature(Kind::Boost, v.readout.t);
  auto used = [&](int index) {
    const auto* f = FeatureAt(index);
    return f && std::find(v.usedBoosts.begin(), v.usedBoosts.end(), f->boostId) != v.usedBoosts.end();
  };
  // A boost fails when the car leaves it unused and is in no other boost. Passing straight from
  // one boost into the next is not reported.
  if (before >= 0 && v.activeBoost < 0 && !used(before)) OnBoostFailed();
  if (const auto* boost = FeatureAt(v.activeBoost); boost && boost->autoTrigger && !used(v.activeBoost))
    TriggerTrackBoost();
}

void CarLogic::SimulationStep() {
  if (state == State::Undefined || state == State::Inactive || state == State::Ended || !track) return;
  auto sphere = PhysicsSphere();
  std::optional<GroundContact> closest;
  GroundRay(closest);
  if (state == State::ReadyToLaunch) return;
  // The sphere has the engine's gravity switched off, so this is needed on each simulated step,
  // and it comes before the Finished branch so that a parking car is still pulled down.
  ApplyGravity();
  if (state == State::Finished) {
    LogicParking();
    return;
  }
  Vec3 position = sphere->Position();
  if (track->IsBelowKillPlane(position)) {
    Respawn(std::nullopt, nullptr);
    return;
  }
  Vec3 velocity = Velocity();
  v.records.Add({position, velocity, Magnitude(Vec3(velocity.x, 0, velocity.z))});
  v.ticks += 1;

  v.splineIndex = track->NearestApproxIndex(v.splineIndex, position);
  v.relativeSplinePosition = track->ApproxParameter(v.splineIndex);

  UpdateFeatures();

  float speed = Magnitude(velocity);
  const auto& sv = carData.base.staticValues;
  // Outside corners speed lengthens the scan by up to 2, reached at speed 200. With a
  // MinScanDistance of 5 and speed 50 the result is 0.5 + 4 = 4.5, and in a corner 4. With a
  // MinScanDistance of 3 the sum is 2.9, which is raised to 3.2.
  float d = (IsInCorner() ? 0 : std::min(speed * 0.01f, 2.0f)) + sv.MinScanDistance() * 0.8f;
  d = d < 3.2f ? 3.2f : std::min(d, sv.MaxScanDistance() * 0.8f);
  float lookAhead = track->FutureApproxParameter(v.splineIndex, d);

  int unsafeIndex = ActiveFeature(Kind::Unsafe, lookAhead);
  if (const auto* unsafe = FeatureAt(unsafeIndex)) {
    // The scan distance in metres is added to the 0..1 parameter as it stands.
    lookAhead = v.relativeSplinePosition + sv.MinScanDistance() < unsafe->splineStart ? unsafe->splineStart
                                                                                       : unsafe->respawnPointOnSpline;
  }

  // Has to be saved before the next line overwrites the readout.
  v.prevSplinePosition = v.readout.t;
  v.readout = track->Read(v.relativeSplinePosition);
  v.futureReadout = track->Read(lookAhead);

  LogicTurning(speed);
  LogicThrottle();

  // The horizontal offset from the centre line in half widths, signed by side: 2 away on a half
  // width of 4 gives 0.5 or -0.5, and beyond 1 the car is past the edge. Exactly on the line there
  // is no angle to take a sign from, so the side is set to 0.
  Vec3 o = sphere->Position() - v.readout.point;
  o.y = 0;
  float side = Sign(SignedAngle(v.readout.direction, o, axis::UP));
  if (SqrMagnitude(o) == 0) side = 0;
  v.relativeHorizontalPosition = v.readout.halfWidth > 0 ? Magnitude(o) * side / v.readout.halfWidth : 0;

  if (v.groundHit) LogicCounterSlopes();
  LogicJump(closest);
  LogicNitro();
  LogicDrag();
  LogicUnsafes();
  if (state != State::Running && state != State::Launching) return;  // a respawn or finish in the step
  LogicCorner();
  LogicCheckpoints();
  LogicStuck();

  if (const auto* goal = FeatureAt(v.goal); goal && state != State::Finished && v.readout.t > goal->splineStart)
    OnLapFinished();

  // Only steps that got past the early returns count as ticks, so no samples are taken before the
  // launch or while parking.
  if (v.ticks % EXTRA_DATA_RECORD_RATE == 0)
    v.extraData.push_back({race ? race->RaceTime() : 0, GetRelativeProgress(startSplineIndex), GetRecentAverageSpeed(),
                           v.totalNitroUsage, static_cast<int>(v.allBoosts.size())});
}

// Handles at most one checkpoint per step, in track order; a car that passes two in one step
// reports the second on the next. The race is given the position in the sorted list, not the
// feature index.
void CarLogic::LogicCheckpoints() {
  if (v.checkpointIndex >= v.checkpoints.size()) return;
  if (v.relativeSplinePosition >= track->Features()[v.checkpoints[v.checkpointIndex]].splineStart) {
    OnCheckpointReached();
    if (race) race->OnCheckpointReached(Details(), static_cast<int>(v.checkpointIndex));
    v.checkpointIndex += 1;
  }
}

// Laps count from 1, so with two required laps the first crossing starts lap 2 and the second
// finishes the race.
void CarLogic::OnLapFinished() {
  if (v.currentLap < v.requiredLaps)
    NextLap();
  else
    OnFinishLineCrossed();
}

// Puts the car's progress back to the start of the spline and makes the track's features and
// boosts usable again. The stuck reference moves with it, as the old one lies near the end of the
// spline.
void CarLogic::NextLap() {
  v.prevSplinePosition = 0;
  v.currentLap += 1;
  v.relativeSplinePosition = 0;
  v.splineIndex = 0;
  v.stuckSplinePosition = 0;
  v.stuckCheckTimestamp = static_cast<float>(Time::Now()) + STUCK_RESPAWN_COOLDOWN;
  for (size_t i = 0; i < track->Features().size(); ++i) {
    track->ResetFeature(static_cast<int>(i), Details().PlayerId().value_or(""), IsLocalPlayer());
    ForgetBoost(track->Features()[i].boostId);
  }
  track->ResetTriggers(logicId, 0);
  // The next step's UpdateFeatures reads v.readout.t before it is refreshed; without this it would
  // still look up features at the end of the lap.
  v.readout = track->Read(0);
}

void CarLogic::ForgetBoost(int boostId) {
  std::erase(v.usedBoosts, boostId);
}

void CarLogic::OnTrigger_NitroGain(float amount) {
  if (state == State::Finished) return;
  GiveNitro(amount);
  // Starts the 0.75 window in which IsCollectingNitro is true.
  v.nitroCollectTimestamp = static_cast<float>(Time::Now());
}

void CarLogic::OnTrigger_Kill(std::optional<float> locationOnSpline, bool tutorialGiveMaxNitro) {
  float minSpeed = locationOnSpline ? 8.0f : 2.0f;
  respawnCause = RespawnCause::KillVolume;
  // The condition asks for a higher speed, 8 instead of 2, when a respawn place is given. Velocity
  // reads zero unless Running() holds, so the condition cannot be met before then.
  Respawn(locationOnSpline, [this, minSpeed] { return Magnitude(Velocity()) >= minSpeed; });
  if (IsLocalPlayer() && tutorialGiveMaxNitro) GiveNitro(carData.maxNitro);
}

void CarLogic::FillTutorialNitro() {
  if (race && race->IsFirstTimeTutorial()) GiveNitro(carData.maxNitro);
}

void CarLogic::Debug_OverrideCarStats(CarData data) {
  if (!PlatformHelper::EnableDev()) return;
  carData = std::move(data);
  if (IsLocalPlayer() && race) race->RebindHud(Ref<CarLogic>(this));
}

}  // namespace dravik
