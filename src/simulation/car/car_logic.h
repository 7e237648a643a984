// The simulated car: one per racer, on the racer's car object beside SharedCarLogic. Each fixed step
// (1/45 s) it reads the ground and the track, steers its physics sphere toward a target lane, and
// applies throttle, gravity, drag, nitro and boosts; it also places, respawns and parks the car.
// Drivers (player, bot, remote) derive from it and add their inputs after the base step.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/identity/player_details.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "simulation/car/car_data.h"
#include "simulation/car/car_race.h"
#include "simulation/car/car_track.h"
#include "simulation/packets/data_packets.h"
#include "toolbox/math/scrolling_array.h"
#include "toolbox/math/smooth_float.h"

namespace dravik {

class CarColliderSphere;
class SharedCarLogic;
class TriggerMudpit;

// Corner and drift directions: Left is +1 although lanes are positive to the right.
enum class CornerDirection { Right = -1, Undefined = 0, Left = 1 };

// One per-second sample sent with the race result.
struct ExtraData {
  float raceTime = 0, progress = 0, averageSpeed = 0, nitroUsage = 0;
  int boostCount = 0;
};

class CarLogic : public Component {
 public:
  enum class State { Undefined = 0, ReadyToLaunch = 1, Launching = 2, Inactive = 3, Running = 4, Finished = 5, Ended = 6 };
  enum class BoostSource { Minigame = 0, Landing = 1, BoostTrigger = 2 };
  struct SpeedBoost {
    BoostSource source = BoostSource::Minigame;
    float multiplier = 1;
    float durationLeft = 0;  // seconds
  };
  struct PositionRecord {
    Vec3 position{0};
    Vec3 velocity{0};
    float zxMagnitude = 0;
  };

  static constexpr Vec3 GRAVITY{0, -25, 0};
  static constexpr int EXTRA_DATA_RECORD_RATE = 45;
  static constexpr float MUDPIT_RECORD_DURATION = 0.75f;  // s of crawling through mud without nitro that count
  static constexpr float NITRO_START_COOLDOWN = 0.5f, DRIFT_CANCEL_TIME = 1, FLIP_CANCEL_TIME = 1.5f,
                         LANDING_BOOST_DURATION = 0.7f, TRACK_BOOST_DURATION = 0.5f, STUCK_RESPAWN_DELAY = 1,
                         STUCK_RESPAWN_COOLDOWN = 2, PARKING_SPEED_LIMIT = 6, MAX_AIRTIME_FOR_NITRO = 0.1f;

  // Where the car is, which track and race it belongs to. The track and race outlive the car.
  struct Setup {
    CarData data;
    Vec3 startPosition{0};
    float lanePosition = 0;
    Vec3 forward{0, 0, 1};
    PlayerDetails details;
    std::shared_ptr<const CarTrack> track;
    std::shared_ptr<CarRace> race;
  };

  // Readings. Those marked "running" read zero in every other state.
  State CurrentState() const { return state; }
  float TargetLane() const { return v.targetLane; }
  void SetTargetLane(float lane);  // ignored while the lane is locked
  float LaneOffset() const { return v.laneOffset; }
  float RelativeSplinePosition() const { return v.relativeSplinePosition; }
  int SplineIndex() const { return v.splineIndex; }
  int StartSplineIndex() const { return startSplineIndex; }
  int LogicId() const { return logicId; }
  bool Airborne() const { return !v.groundHit; }
  bool IsAirControlling() const { return v.airControlEngaged; }
  bool IsBoosting() const { return !v.activeBoosts.empty(); }
  bool IsLandingBoost() const { return v.activeBoosts.contains(BoostSource::Landing); }
  bool IsBoostingOrNitroing() const { return IsBoosting() || IsNitroing(); }
  bool IsDrifting() const { return v.driftStartTimestamp > 0; }
  bool IsFlipping() const { return Airborne() && v.flipRequestedTimestamp > 0; }
  bool IsInCorner() const { return v.activeCorner >= 0; }
  // The corner the car is in, Left +1 or Right −1 as the drift reads it (the swipe that drifts it);
  // 0 outside corners.
  int CornerDirectionHere() const;
  // The way the road of that corner turns, Left +1 or Right −1, whatever the drift controls; 0 outside.
  int CornerTurnHere() const;
  // A corner's direction as the drift reads it: the way it turns, mirrored while the player inverts
  // the drift controls (TrackCorner::invertedDrift, set from the player's setting for each race).
  static int DriftDirection(const CarTrack::Feature& corner);
  // On a track boost pad this car has not taken yet.
  bool IsOnFreshTrackBoost() const;
  bool IsParking() const { return parkingSpot && parkingSpot->state > ParkingSpot::State::Breaking; }
  // The spot taken at the finish, or none.
  const ParkingSpot* Parking() const { return parkingSpot.get(); }
  bool IsRespawning() const { return v.isRespawning; }
  virtual bool IsCollectingNitro() const;
  virtual bool IsNitroing() const { return v.nitroTargetUsage.has_value(); }
  bool IsNitroRequested() const { return v.nitroRequestTimestamp > 0; }
  float NitroLeft() const { return v.nitroAmount; }
  float NitroLeftPercentage() const { return carData.maxNitro > 0 ? v.nitroAmount / carData.maxNitro : 0; }
  // Seconds of the running burn still to come; 0 when no nitro burns.
  float NitroDurationLeft() const {
    return v.nitroTargetUsage ? std::max(v.nitroAmount - *v.nitroTargetUsage, 0.0f) : 0.0f;
  }
  // The share of the tank that the running burn will leave.
  float NitroUnactivatedPercentage() const {
    return carData.maxNitro > 0 ? (v.nitroAmount - NitroDurationLeft()) / carData.maxNitro : 0;
  }
  // In a corner whose drift has succeeded.
  bool DriftSuccess() const;
  virtual float ThrottleGain() const { return 1; }
  virtual float RemoteBoostModifier() const { return 0; }
  float AirTime() const { return Running() ? v.airTime : 0; }      // running
  float Altitude() const { return Running() ? v.altitude : 0; }    // running
  Vec3 Velocity() const;                                            // running
  Vec3 Position() const;
  float ColliderRadius() const;
  float SpeedSmooth() const { return v.speedSmooth; }
  float ExtraDrift() const { return v.extraDrift.Value(); }
  float DravikAmount() const { return v.dravikAmount; }
  float CornerProgress() const { return v.cornerProgress; }
  int CurrentLap() const { return v.currentLap; }
  bool LockTargetLane() const { return v.lockTargetLane; }
  void SetLockTargetLane(bool value) { v.lockTargetLane = value; }
  const std::vector<SpeedBoost>& AllBoosts() const { return v.allBoosts; }
  const std::vector<ExtraData>& GetExtraData() const { return v.extraData; }
  const std::vector<int>& UsedBoosts() const { return v.usedBoosts; }
  const CarData& Data() const { return carData; }
  // Who drives the car; throws EngineError before InitializeSimulation.
  const PlayerDetails& Details() const;
  // The racer's kind changed (a leaver's car now driven here as a bot).
  void ChangePlayerType(PlayerDetails::Type type) {
    if (details) details->ChangeType(type);
  }
  const CarTrack::Reading& Readout() const { return v.readout; }
  const CarTrack* Track() const { return track.get(); }
  // The physics sphere and the shared holder on the same object.
  Ref<CarColliderSphere> PhysicsSphere() const;
  Ref<SharedCarLogic> SharedLogic() const;
  // The race this car runs in; none outside a race.
  CarRace* Race() const { return race.get(); }

  // Life cycle.
  virtual void InitializeSimulation(Setup setup);
  // Takes over another car's simulation (a leaver turned into a bot), its start index and parking spot included.
  virtual void InitCopy(const CarLogic& other);
  void OnCountdownStart() { state = State::Launching; }
  void Launch();
  void ActivateLogic();
  virtual void Stop();
  void OnMadeStaticDisplay() { state = State::Ended; }
  virtual void OnFinishLineCrossed();
  virtual float GetRelativeProgress(int startIndex) const;
  float GetRecentAverageSpeed() const;
  VisualizationPacket GenerateCurrentUpdateData() const;
  // Hands this step's state to the car's view, when it has one; drivers call it after their step.
  void UpdateVisualization() const;

  // Driver requests.
  void StartDrifting(CornerDirection direction);
  void CancelDrifting();
  void ForceMove(float direction);
  void StartFlipping();
  void RequestNitroStart();
  virtual void ActivateNitro() { v.nitroTargetUsage = 0; }
  virtual void StopNitro();
  void GiveNitro(float amount);
  void GiveBoost(BoostSource source, float duration, float multiplier);
  void TriggerTrackBoost();
  void FillTutorialNitro();
  // Development builds only: drives on these figures from now on; the local player's HUD follows.
  void Debug_OverrideCarStats(CarData data);
  bool IsFeatureOpen(RaceFeature feature) const;

  // Placing and recovery.
  void SetPosition(float splinePosition);
  void SetPosition(Vec3 position, float lanePosition, Vec3 forward, std::optional<Vec3> normal, bool initialPosition);
  void ClearPhysicsState();
  // Ignored unless running or while a respawn is under way. The delay keeps the local player's screen black.
  void Respawn(std::optional<float> splineLocation, std::function<bool()> customDelay);
  float GetRespawnLocationOnSpline() const;
  // Where this car was when each of its respawns began, and why: the track checks read them.
  enum class RespawnCause { KillPlane, KillVolume, Lethal, Stuck };
  struct RespawnRecord {
    RespawnCause cause = RespawnCause::KillPlane;
    float splinePosition = 0;
    Vec3 position{0};
  };
  const std::vector<RespawnRecord>& Respawns() const { return respawns; }

  // Trigger callbacks.
  virtual void OnTrigger_NitroGain(float amount);
  virtual void OnTrigger_Kill(std::optional<float> locationOnSpline, bool tutorialGiveMaxNitro);
  void OnTrigger_Slowdown(std::optional<float> modifier) { v.overrideDrag = modifier; }
  // The mud pit the wheels are in, or none once the last wheel left; the drag asks it every step.
  void OnTrigger_Mudpit(Ref<TriggerMudpit> pit) { mudpit = pit; }
  // A fixed mud multiplier in place of a pit (tests and tools); none to clear.
  void OnTrigger_Mudpit(std::optional<float> dragMultiplier) { v.mudpitMultiplier = dragMultiplier; }
  // A reset pad may be taken again by this car.
  void ForgetBoost(int boostId);

  virtual void UpdateFromRemotePacket(const VisualizationPacket& /*packet*/, float /*timestamp*/) {}

  void FixedUpdate() override;
  void OnDestroy() override;

 protected:
  // The base step; drivers call it first in their FixedUpdate.
  void SimulationStep();
  virtual void OnLaunch() = 0;
  virtual float GetLaunchBoostValue() const { return 0; }
  virtual void OnDriftWrongDirection() {}
  virtual void OnDriftSuccess() {}
  virtual void OnBoostFailed() {}
  virtual void OnCheckpointReached() {}
  bool Running() const { return state == State::Running; }
  bool IsLocalPlayer() const { return details && details->IsLocalPlayer(); }
  // The corner ahead or around, or -1.
  int NextCorner() const { return v.nextCorner; }
  const CarTrack::Feature* FeatureAt(int index) const;
  Vec3 Heading() const { return Owner().Rotation() * axis::RIGHT; }

  // The running values; a copy takes them whole.
  struct LogicValues {
    int wheelCount = 0;
    int ticks = 0;
    bool inJump = false, airControlEngaged = false;
    float jumpMaxAltitude = 0, altitude = 0, airTime = 0;
    CornerDirection driftRequestDirection = CornerDirection::Undefined;
    float driftStartTimestamp = -1, driftCancelTimestamp = -1, flipRequestedTimestamp = -1;
    float speedSmooth = 0, rotationDelta = 0, defaultDrag = 0;
    std::optional<float> overrideDrag;
    std::optional<float> mudpitMultiplier;
    double mudpitSlowdownTimestamp = -1;  // real time the local car began crawling through a pit; −1 none
    float velocitySuppress = 0;
    float nitroAmount = 0, nitroCooldownTimestamp = 0, nitroCollectTimestamp = -100, nitroRequestTimestamp = 0;
    std::optional<float> nitroTargetUsage;
    float totalNitroUsage = 0;
    SmoothFloat futureAngleSmooth{1, 0};
    SmoothFloat extraDrift{0.35f, 0};
    std::optional<GroundContact> groundHit;
    Vec3 previousRight{1, 0, 0}, previousFuture{0, 0, 1};
    CarTrack::Reading readout, futureReadout;
    float prevSplinePosition = 0, relativeHorizontalPosition = 0, relativeSplinePosition = 0;
    int splineIndex = 0;
    float dravikRange = 0, cornerProgress = 0, dravikAmount = 0, targetLaneForceOffset = 0, laneOffset = 0;
    bool lockTargetLane = false;
    float targetLane = 0;
    bool isRespawning = false;
    float stuckCheckTimestamp = 0, stuckSplinePosition = 0, stuckSplineLimit = 1;
    int requiredLaps = 1, currentLap = 1;
    size_t checkpointIndex = 0;
    std::vector<int> checkpoints;  // feature indices, by spline start
    int goal = -1, activeCorner = -1, nextCorner = -1, activeBoost = -1;
    std::vector<int> usedBoosts;
    std::vector<ExtraData> extraData;
    ScrollingArray<PositionRecord> records{45};
    std::vector<SpeedBoost> allBoosts;
    std::map<BoostSource, SpeedBoost> activeBoosts;
    float lastCurvature = 1;
  };

  LogicValues v;
  CarData carData;
  State state = State::Undefined;
  int logicId = -1;
  int startSplineIndex = 0;
  bool initialized = false;
  bool touchHeld = false;
  std::optional<PlayerDetails> details;
  std::shared_ptr<const CarTrack> track;
  std::shared_ptr<CarRace> race;
  std::shared_ptr<ParkingSpot> parkingSpot;
  std::optional<SmoothFloat> parkingAngle;
  TaskHandle respawnTask;
  std::vector<RespawnRecord> respawns;
  RespawnCause respawnCause = RespawnCause::KillPlane;
  Ref<TriggerMudpit> mudpit;

 private:
  static inline int logicIdCounter = 0;

  // Step parts, in the order the step runs them.
  void GroundRay(std::optional<GroundContact>& closest);
  void UpdateFeatures();
  void LogicTurning(float speed);
  void LogicThrottle();
  void ApplyGravity();
  void LogicCounterSlopes();
  void LogicJump(const std::optional<GroundContact>& hit);
  void EvaluateLanding(float p);
  void LogicNitro();
  void LogicDrag();
  void RecordMudCrawl();
  void LogicUnsafes();
  void LogicCorner();
  void LogicCheckpoints();
  void LogicStuck();
  void LogicParking();
  void ApplyBrakeForce();
  void OnLapFinished();
  void NextLap();
  // Resets the features that start between `from` and the car's place on the spline (it was sent back).
  void ResetFeaturesBehind(float from);
  // Active feature of a kind at p; also the upcoming one when asked.
  int ActiveFeature(CarTrack::Feature::Kind kind, float p, int* upcoming = nullptr) const;
  Task task_RespawnBehindFade(std::optional<float> splineLocation, std::function<bool()> customDelay);
  void RespawnAction(std::optional<float> splineLocation);
  // The screen is black: the car is placed, or the view comes back when it stopped running meanwhile.
  // Whether it was placed.
  bool RespawnAtBlack(std::optional<float> splineLocation);
  void EndRespawnView();
};

// The rotation whose x axis points along forward and whose y axis is up made perpendicular to it.
Quat CarHeadingRotation(Vec3 forward, Vec3 up = axis::UP);

}  // namespace dravik
