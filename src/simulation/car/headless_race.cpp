/*
 * Lays out a flat track from straights and arcs and runs a race on it from code. The track is
 * sampled into points half a metre apart, and a parameter from 0 to 1 maps linearly onto the point
 * index; reading, searching and the features share that mapping. A race takes its cars first, then
 * the countdown: cars added later miss the countdown call, and those added after the launch are
 * not launched. A clock object in the scene ticks the race.
 */
#include "simulation/car/headless_race.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "simulation/track/start_grid.h"
#include "toolbox/core/layers.h"

namespace dravik {

DataBaseGameplayValues StandardDrivingValues() {
  DataBaseGameplayValues v;
  v.maxSpeed = 13;
  v.acceleration = 12;
  v.steering = 6;
  v.sidewaysSuppress = 0.8f;
  v.boostModifier = 4;
  v.downforce = 3;
  v.nitroModifier = 8;
  v.maxNitro = 3;
  v.nitroGainLanding = 0.15f;
  v.mudDamping = 1.2f;
  v.sidewaysSuppressDrift = 0.9f;
  v.driftCornerDrag = 0.3f;
  auto& s = v.staticValues;
  s.minScanDistance = 15;
  s.maxScanDistance = 20;
  s.nitroDriftGain = 0.01f;
  s.perfectStartNitro = 2;
  s.mudDampingBoostModifier = 0.3f;
  s.cornerGravityModifier = 1.5f;
  s.airSteering = 0.3f;
  s.airSteerLerpSpeed = 2;
  s.cornerNoDriftSpeedLoss = 0.85f;
  s.laneDrift = 0.05f;
  s.airDampingModifier = 1;
  auto& c = v.visualValues;
  c.cameraAirYVelocityLookDown = 1;
  c.cameraAirFraming = 0.6f;
  c.cameraVelocityBlend = 0.5f;
  c.cameraLaneBlend = 0.3f;
  c.cameraSmoothing = 0.25f;
  c.cameraLookAtDistance = 30;
  return v;
}

void ConfigureCarLayerCollisions() {
  Layers::DefineGameLayers();
  int car = Layers::LayerCar();
  int body = Layers::NameToLayer("CarBody");
  for (int other = 0; other < Layers::COUNT; ++other) {
    Physics::SetLayerCollision(body, other, other == body);
    // The pair of car and body was switched off by the line above, so the mask must not get to set
    // it again.
    if (other != body) Physics::SetLayerCollision(car, other, (Layers::CarCollisionLayerMask() | Layers::Bit(Layers::LayerObstaclesDynamic())) & Layers::Bit(other));
  }
  // Sensors: the sphere enters trigger volumes, and the wheels (triggers themselves, on their own
  // layer) meet only them: neither their own car's sphere nor other wheels.
  int triggers = Layers::NameToLayer("Triggers"), sensors = Layers::NameToLayer("Sensors");
  if (triggers >= 0) {
    for (int other = 0; other < Layers::COUNT; ++other)
      if (other != car && other != body) Physics::SetLayerCollision(triggers, other, other == triggers || other == sensors);
    Physics::SetLayerCollision(car, triggers, true);
  }
  if (sensors >= 0) {
    for (int other = 0; other < Layers::COUNT; ++other) Physics::SetLayerCollision(sensors, other, other == triggers);
  }
}

SimpleTrack::SimpleTrack(const std::vector<Piece>& pieces, Vec3 origin, Vec3 startDirection, float halfWidthMetres,
                         float laneRangeMetres, float runOff)
    : halfWidth(halfWidthMetres), laneRange(laneRangeMetres) {
  const float STEP = 0.5f;
  // Yaw 0 looks along +z and grows towards +x, which makes a positive turn a right turn.
  float yaw = std::atan2(startDirection.x, startDirection.z);
  auto dir = [](float y) { return Vec3(std::sin(y), 0, std::cos(y)); };
  Vec3 p = origin;
  points.push_back(p);
  directions.push_back(dir(yaw));
  radii.push_back(std::numeric_limits<float>::infinity());
  struct Span {
    size_t start, end;
    float length, turn;
  };
  std::vector<Span> spans;
  for (const auto& piece : pieces) {
    // The piece is rounded to whole steps, at least one: 100.3 m becomes 201 steps, 100.5 m on the
    // track. The turn is divided by the same count, so the heading at the end is still the full
    // angle.
    int steps = std::max(1, static_cast<int>(std::round(piece.length / STEP)));
    float turn = piece.turnDegrees * DEG2RAD / static_cast<float>(steps);
    float radius = piece.turnDegrees == 0 ? std::numeric_limits<float>::infinity()
                                          : piece.length / std::abs(piece.turnDegrees * DEG2RAD);
    size_t start = points.size() - 1;
    for (int i = 0; i < steps; ++i) {
      // Stepping along the heading half way through the turn follows the chord of the arc; the
      // heading at the step's start would push the curve outwards.
      p += dir(yaw + turn * 0.5f) * STEP;
      yaw += turn;
      points.push_back(p);
      directions.push_back(dir(yaw));
      radii.push_back(radius);
    }
    spans.push_back({start, points.size() - 1, piece.length, piece.turnDegrees});
  }
  length = STEP * static_cast<float>(points.size() - 1);
  // Corners wait for this second pass because ApproxParameter divides by the final number of
  // points.
  for (const auto& s : spans) {
    if (s.turn == 0) continue;
    Feature corner;
    corner.kind = Feature::Kind::Corner;
    corner.splineStart = ApproxParameter(static_cast<int>(s.start));
    corner.splineEnd = ApproxParameter(static_cast<int>(s.end));
    corner.featureLength = s.length;
    corner.direction = s.turn > 0 ? -1 : 1;  // a turn to the right is a Right corner
    features.push_back(corner);
  }
  Feature goal;
  goal.kind = Feature::Kind::Goal;
  goal.isTarget = true;
  // With 500 m of track and a run-off of 100 m the goal starts at 0.8; a run-off longer than the
  // track puts it at 0.
  goal.splineStart = std::max(0.0f, (length - runOff) / length);
  goal.splineEnd = 1;
  features.push_back(goal);
}

float SimpleTrack::ApproxParameter(int index) const {
  if (points.size() < 2) return 0;
  return Clamp01(static_cast<float>(index) / static_cast<float>(points.size() - 1));
}

CarTrack::Reading SimpleTrack::Read(float t) const {
  Reading r;
  t = Clamp01(t);
  float f = t * static_cast<float>(points.size() - 1);
  // Capped at the last but one point so that i + 1 exists: with 201 points t = 1 gives f = 200, i
  // = 199 and u = 1, the last point exactly.
  size_t i = std::min(static_cast<size_t>(f), points.size() - 2);
  float u = f - static_cast<float>(i);
  r.t = t;
  r.point = points[i] + (points[i + 1] - points[i]) * u;
  r.direction = Normalize(directions[i] + (directions[i + 1] - directions[i]) * u);
  r.right = Normalize(glm::cross(axis::UP, r.direction));
  r.normal = axis::UP;
  r.halfWidth = halfWidth;
  return r;
}

// Walks forward from the clamped start index while the next point is no farther away, ignoring
// height. It stops at the first rise in distance, so it finds a local nearest point and the result
// is never below the start.
int SimpleTrack::NearestApproxIndex(int fromIndex, Vec3 position) const {
  auto flat = [&](size_t i) {
    Vec3 d = points[i] - position;
    return d.x * d.x + d.z * d.z;
  };
  size_t i = static_cast<size_t>(std::clamp(fromIndex, 0, ApproxCount() - 1));
  while (i + 1 < points.size() && flat(i + 1) <= flat(i)) ++i;
  return static_cast<int>(i);
}

int SimpleTrack::ClosestApproxIndex(float t) const {
  return static_cast<int>(std::round(Clamp01(t) * static_cast<float>(points.size() - 1)));
}

// Scans the whole track, so it needs no earlier index; of equally near points the first wins.
float SimpleTrack::NearestParameter(Vec3 position) const {
  size_t best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i < points.size(); ++i) {
    Vec3 d = points[i] - position;
    float sq = d.x * d.x + d.z * d.z;
    if (sq < bestDistance) {
      bestDistance = sq;
      best = i;
    }
  }
  return ApproxParameter(static_cast<int>(best));
}

// Takes the nearest point's radius without blending, since a blend with a straight's infinity
// would be infinite. A joint between pieces counts with the piece that ends there.
float SimpleTrack::CurvatureRadius(float t) const { return radii[static_cast<size_t>(ClosestApproxIndex(t))]; }

Ref<Object> SimpleTrack::BuildGround() const {
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (Vec3 p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  lo -= Vec3(60);
  hi += Vec3(60);
  const float CELL = 100;  // flat: big cells keep the tree small
  // Rounded up, so the mesh covers the box and may run past it: a 500 m straight along z makes a
  // box of 120 by 620 m and so 2 by 7 cells.
  int nx = static_cast<int>(std::ceil((hi.x - lo.x) / CELL)), nz = static_cast<int>(std::ceil((hi.z - lo.z) / CELL));
  MeshShape mesh;
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) mesh.vertices.push_back({lo.x + i * CELL, 0, lo.z + j * CELL});
  auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (nx + 1) + i); };
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      // Both triangles are wound so that the cross product of their edges points up.
      mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
      mesh.indices.insert(mesh.indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
    }
  auto ground = Object::Create("Ground");
  ground->SetLayer(Layers::NameToLayer("Road"));
  ground->Add<MeshCollider>()->SetMesh(std::move(mesh));
  return ground;
}

namespace {

// Launches the race's cars at the end of the countdown, before the cars' own step.
class RaceClock final : public Component {
 public:
  int ExecutionOrder() const override { return -4; }
  // The clock holds the race weakly: once the race is gone, its ticks do nothing.
  void FixedUpdate() override {
    if (auto r = race.lock()) r->Tick();
  }
  std::weak_ptr<HeadlessRace> race;
};

}  // namespace

Ref<CarLogic> HeadlessRace::AddCar(PlayerDetails::Type type, int slot, const DataBaseGameplayValues& values) {
  return AddCar(type, slot, values, nullptr);
}

// Builds the template, lets the type choose the logic, then hands over the whole set-up. The race
// must be owned by a shared_ptr by now, or shared_from_this throws.
Ref<CarLogic> HeadlessRace::AddCar(PlayerDetails::Type type, int slot, const DataBaseGameplayValues& values,
                                   const std::shared_ptr<const LockedPlayerState>& racer) {
  auto object = Object::Create("Car" + std::to_string(slot));
  auto shared = object->Add<SharedCarLogic>();
  shared->Build({});
  auto logic = shared->Initialize(type);
  // Without a racer: a made-up one whose car has every stat at 500.
  CarData data = racer ? CarData(values, racer->CarState()) : CarData::Uniform(values, 500, {1, 25});
  std::shared_ptr<const LockedPlayerState> state =
      racer ? racer
            : std::make_shared<LockedPlayerState>(LockedPlayerState::Create_Dynamic(
                  "Racer " + std::to_string(slot), {}, {}, LockedCarState::Create_DummyFromCarId("buggy")));
  PlayerDetails details = type == PlayerDetails::Type::LocalPlayer ? PlayerDetails::Create_LocalPlayer(state, slot)
                          : type == PlayerDetails::Type::LocalBot   ? PlayerDetails::Create_Bot(false, state, slot, nullptr)
                          : type == PlayerDetails::Type::LocalGhost ? PlayerDetails::Create_Bot(true, state, slot, nullptr)
                                                                    : PlayerDetails::Create_Remote("remote" + std::to_string(slot), false, slot, state);
  // Grid slots at ±0.2 and ±0.6 of the half width, in two staggered rows.
  const float horizontal[] = {-0.2f, 0.2f, -0.6f, 0.6f};
  // Slots 0 to 3 stand at 20, 14, 8 and 2 m; with a half width of 6 m their lanes are -1.2, 1.2,
  // -3.6 and 3.6. Slot 4 would land on slot 0.
  float metres = 20 - 6.0f * static_cast<float>(slot % 4);
  CarTrack::Reading r = track->Read(metres / track->Length());
  float lane = horizontal[slot % 4] * r.halfWidth;
  logic->InitializeSimulation({data, r.point + r.right * lane, lane, r.direction, details, track, shared_from_this()});
  cars.push_back(logic);
  return logic;
}

void HeadlessRace::StartCountdown() {
  countdownStart = Time::Now();
  auto clock = Object::Create("RaceClock")->Add<RaceClock>();
  clock->race = weak_from_this();
  for (auto& car : cars)
    if (car) car->OnCountdownStart();
}

void HeadlessRace::Tick() {
  // A negative start means no countdown yet. The launched flag makes extra calls harmless, so a
  // program may tick the race besides its clock.
  if (launched || countdownStart < 0 || Time::Now() - countdownStart < COUNTDOWN) return;
  launched = true;
  for (auto& car : cars)
    if (car) car->Launch();
}

// A race without cars counts as finished, as does an empty entry.
bool HeadlessRace::AllFinished() const {
  return std::all_of(cars.begin(), cars.end(), [](const Ref<CarLogic>& c) {
    return !c || c->CurrentState() == CarLogic::State::Finished;
  });
}

// Runs from -3 up to 0 during the countdown; before it, the time reads 0.
float HeadlessRace::RaceTime() const {
  return countdownStart < 0 ? 0 : static_cast<float>(Time::Now() - countdownStart - COUNTDOWN);
}

std::shared_ptr<ParkingSpot> HeadlessRace::ReserveParkingSpot() {
  // A built track scene parks the cars as the race does; a plain track in four spots of its own.
  if (ParkingConfig::HasInstance()) {
    auto spot = ParkingConfig::Instance()->ReserveCarSpot(false);
    if (spot) spots.push_back(spot);
    return spot;
  }
  const auto& goal = track->Features();
  float goalStart = 1;
  for (const auto& f : goal)
    if (f.kind == CarTrack::Feature::Kind::Goal && f.isTarget) goalStart = f.splineStart;
  // 70 m past the goal line: on 500 m with the goal at 0.8 that is 470 m, parameter 0.94. Read
  // clamps, so a short run-off parks the cars at the track's end.
  float metres = goalStart * track->Length() + 70;
  CarTrack::Reading r = track->Read(metres / track->Length());
  const float lanes[] = {-4.5f, -1.5f, 1.5f, 4.5f};
  auto spot = std::make_shared<ParkingSpot>();
  spot->position = r.point + r.right * lanes[spots.size() % 4];
  spot->approach = spot->position - r.direction * 8.0f;
  spot->rotation = CarHeadingRotation(r.direction);
  spots.push_back(spot);
  return spot;
}

void HeadlessRace::SetLocked(RaceFeature feature, bool value) {
  // Dropping the old entry first keeps at most one per feature, so one unlock undoes any number of
  // locks.
  std::erase(locked, feature);
  if (value) locked.push_back(feature);
}

bool HeadlessRace::IsFeatureLocked(RaceFeature feature) const {
  return std::find(locked.begin(), locked.end(), feature) != locked.end();
}

}  // namespace dravik
