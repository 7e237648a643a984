// Races with no window: a flat track of straights and arcs with its ground, a race clock, and cars
// built from the car template on it. The bench, the tests and car displays without a track model use it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "simulation/car/car_logic.h"
#include "simulation/car/car_race.h"
#include "simulation/car/car_track.h"
#include "simulation/car/shared_car_logic.h"

namespace dravik {

// The driving values served today (all stats 500 give a top speed of about 43 m/s).
DataBaseGameplayValues StandardDrivingValues();

// Car layer meets the ground, obstacles and trigger volumes, never cars; car bodies meet only car
// bodies; triggers meet the car layer, the wheel sensors and each other; wheel sensors meet only triggers.
void ConfigureCarLayerCollisions();

class SimpleTrack final : public CarTrack {
 public:
  // A stretch of the centre line: a straight (turn 0) or an arc turning clockwise (positive degrees,
  // to the right) or anticlockwise over its length.
  struct Piece {
    float length = 100;
    float turnDegrees = 0;
  };

  // Starts at origin heading along startDirection. The goal lies runOff metres before the end; every
  // arc is a corner. Builds a flat ground mesh of the "Road" layer under the track.
  SimpleTrack(const std::vector<Piece>& pieces, Vec3 origin = Vec3(0), Vec3 startDirection = axis::FORWARD,
              float halfWidth = 6, float laneRange = 1.5f, float runOff = 100);
  // Adds the ground as a scene object.
  Ref<Object> BuildGround() const;
  // A boost pad and a downhill zone, for tests.
  void AddFeature(Feature feature) { features.push_back(feature); }

  Reading Read(float t) const override;
  float Length() const override { return length; }
  int ApproxCount() const override { return static_cast<int>(points.size()); }
  float ApproxParameter(int index) const override;
  int NearestApproxIndex(int fromIndex, Vec3 position) const override;
  int ClosestApproxIndex(float t) const override;
  float NearestParameter(Vec3 position) const override;
  float CurvatureRadius(float t) const override;
  bool IsBelowKillPlane(Vec3 position) const override { return position.y < killPlane; }
  float LaneRange() const override { return laneRange; }
  std::span<const Feature> Features() const override { return features; }

 private:
  std::vector<Vec3> points;      // 0.5 m apart
  std::vector<Vec3> directions;  // per point
  std::vector<float> radii;      // per point; infinite on straights
  std::vector<Feature> features;
  float length = 0, halfWidth = 6, laneRange = 1.5f, killPlane = -10;
};

// A race clock and its cars, for races run by code.
class HeadlessRace final : public CarRace, public std::enable_shared_from_this<HeadlessRace> {
 public:
  static constexpr float COUNTDOWN = 3;  // seconds

  explicit HeadlessRace(std::shared_ptr<const CarTrack> track) : track(std::move(track)) {}

  // A car of the template on the grid slot (0..3) with every stat at 500.
  Ref<CarLogic> AddCar(PlayerDetails::Type type, int slot, const DataBaseGameplayValues& values);
  // A car driven by this racer, with the performance its car state gives in a race.
  Ref<CarLogic> AddCar(PlayerDetails::Type type, int slot, const DataBaseGameplayValues& values,
                       const std::shared_ptr<const LockedPlayerState>& racer);
  // Starts the countdown: cars step from here on, and launch after COUNTDOWN seconds.
  void StartCountdown();
  // Launches every car when the countdown is over; call each fixed step (or frame).
  void Tick();
  bool Launched() const { return launched; }
  bool AllFinished() const;
  const std::vector<Ref<CarLogic>>& Cars() const { return cars; }

  float RaceTime() const override;
  std::vector<Ref<CarLogic>> Racers() const override { return cars; }
  void OnCrossedFinishLine(const PlayerDetails&) override { finished += 1; }
  // Checkpoint passes go to this, when set.
  std::function<void(const PlayerDetails&, int)> onCheckpoint;
  void OnCheckpointReached(const PlayerDetails& details, int index) override {
    if (onCheckpoint) onCheckpoint(details, index);
  }
  std::shared_ptr<ParkingSpot> ReserveParkingSpot() override;
  void SetLocked(RaceFeature feature, bool locked);
  bool IsFeatureLocked(RaceFeature feature) const override;
  int FinishedCount() const { return finished; }
  void OnObstacleHit() override { ++obstacleHits; }
  int ObstacleHits() const { return obstacleHits; }
  // The local player's feats and misses, as the skill feedback would hear them.
  struct Feats {
    int boostsTaken = 0, boostsMissed = 0, landings = 0, wrongDrifts = 0, finishes = 0;
  };
  void OnBoostTriggered() override { ++feats.boostsTaken; }
  void OnBoostFailed() override { ++feats.boostsMissed; }
  void OnLandingBoost(float) override { ++feats.landings; }
  void OnDriftFailed(int) override { ++feats.wrongDrifts; }
  void OnPlayerFinished() override { ++feats.finishes; }
  const Feats& PlayerFeats() const { return feats; }
  // The local player's mission counters, and the mud pits it crawled through.
  void RecordMissionParameter(MissionParameter parameter) override { ++missions[parameter]; }
  void OnMudpitCrawled() override { ++mudpitsCrawled; }
  int MissionCount(MissionParameter parameter) const {
    auto it = missions.find(parameter);
    return it != missions.end() ? it->second : 0;
  }
  int MudpitsCrawled() const { return mudpitsCrawled; }
  const std::vector<std::shared_ptr<ParkingSpot>>& ParkingSpots() const { return spots; }

 private:
  std::shared_ptr<const CarTrack> track;
  std::vector<Ref<CarLogic>> cars;
  std::vector<std::shared_ptr<ParkingSpot>> spots;
  std::vector<RaceFeature> locked;
  double countdownStart = -1;
  bool launched = false;
  int finished = 0;
  int obstacleHits = 0;
  Feats feats;
  std::map<MissionParameter, int> missions;
  int mudpitsCrawled = 0;
};

}  // namespace dravik
