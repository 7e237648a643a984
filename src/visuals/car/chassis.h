// The visual chassis makes a streamed car look driven. The simulation moves a sphere; the chassis glides
// the car towards it, turns the body to the ground, the heading and the drift, tilts it in the air and
// bounces it on landing, flips it on flip boosts, spins and steers the wheels, lets each wheel follow
// the ground by its own ray, rests the body on the three most compressed wheels and leans it with a
// damped spring. The car frame is +z to the nose, +x to the right, y up.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "simulation/packets/data_packets.h"
#include "toolbox/math/smooth_float.h"
#include "visuals/world/weather.h"

namespace dravik {

class CombineInfo;
class ParticleSystem;
class RenderComponent;
class VfxBinder;

class Chassis : public Component, public IWeatherChangeListener {
 public:
  static constexpr float FLIP_TOTAL_ROTATION = 410;
  static constexpr float WHEEL_NOISE_MAX = 0.05f;
  static constexpr float WHEEL_NOISE_SPEED_SQ = 500;
  static constexpr float WHEEL_LOCK_VELOCITY_SQ = 10;
  static constexpr float WHEEL_LOCK_DAMPING = 0.65f;
  static constexpr float CHASSIS_POSITION_SMOOTHING_DURATION = 0.1f;
  static constexpr float CHASSIS_ANGLE_SMOOTHING_DURATION = 0.25f;
  static constexpr float CHASSIS_WHEEL_SMOOTHING_DURATION = 0.075f;
  static constexpr float CHASSIS_LEAN_VELOCITY_DELTA_MULTIPLIER = 5;
  static constexpr float CHASSIS_DRIFT_LEAN_VELOCITY = 50;
  enum Wheel { FR = 0, FL = 1, RR = 2, RL = 3 };

  struct WheelData {
    float distance = 0;
    float wheelTravel = 0.3f, wheelRadius = 0.5f, scale = 1;
    SmoothFloat smoothDistance;
    Ref<Object> pivot, axis;
    Vec3 defaultPose{0};
    std::optional<RaycastHit> raycastInfo;
    float Distance() const { return smoothDistance.Value(); }
  };
  struct AxleState {
    float angle = 0, angleSpeed = 0;
    void Tick(float target, float damping);
  };

  // Authored on the rig.
  Ref<Object> frontWheelAxleR, frontWheelAxleL, rearWheelAxleR, rearWheelAxleL;
  Ref<Object> frontPivotR, rearPivotR, frontPivotL, rearPivotL;
  std::vector<Ref<Object>> frontWheelPivots;
  Ref<Object> chassisJoint, chassisPivot, flipTransform;
  std::vector<Ref<Object>> boostEmitters;
  // The glow meshes of drifts and air control, the flow meshes of nitro and pickups, the burst of a
  // pickup, and the boost particle systems.
  std::vector<Ref<RenderComponent>> driftRenderers, doubleBoostRenderers, nitroCollectRenderers;
  Ref<ParticleSystem> nitroCollectParticles;
  Ref<VfxBinder> vfxBinder;
  // Pools on the ground: the blob shadow, and the headlights' blobs for night tracks.
  Ref<RenderComponent> blobShadow;
  std::vector<Ref<Object>> blobLights, blobRearLights;
  // The lamps' light flares, hidden until the car has streamed in (EnableProps).
  std::vector<Ref<Object>> flaresFront, flaresRear;
  std::vector<Vec3> colliderMesh;
  float wheelRadius = 0.5f, wheelTravel = 0.3f, axleDamping = 0.07f, rideHeight = 0;
  float chassisDamping = 3.5f, chassisStiffness = 30;
  Curve landingImpactCurve = Curve::Linear(0, 1, 1, 0);
  uint32_t wheelMask = 0;  // 0: the shared wheel mask

  // posTransform is moved to the sphere, rotTransform turned; posOffset is the sphere's radius.
  void Initialize(Ref<Object> posTransform, Ref<Object> rotTransform, float posOffset, bool localPlayer, bool remote);
  void SetUpdateData(const VisualizationPacket& data);
  void PrepareForStaticDisplay();
  void ResetVisualization();
  void ResetFlip();
  void OnLand() { landingImpactTimer = 1; }
  void SetWheelMask(uint32_t mask) { wheelMask = mask; }
  void DisableChassis();
  void SetLightsActive(bool value, Color color, float intensity);
  void SetShadowColor(Color color, float intensity);
  // Shows the front and rear flares.
  void EnableProps();
  // The flares glow with the lights on or at night; by day they are not drawn (nothing to see).
  float FlareBrightness() const { return lightsOn || Weather::NightTime() ? 1.0f : 0.0f; }
  std::string ListenerName() const override { return Owner().Name(); }
  void OnWeatherSettingsChanged() override { RefreshFlares(); }
  void SetWheelAxleAngles(float frontAngle, float rearAngle);
  // The wheel's last hit while it is within `limit` of the ground.
  std::optional<RaycastHit> GetWheelContactData(int index, float limit) const;

  const VisualizationPacket& LatestData() const { return latestData; }
  Ref<CombineInfo> Info() const;
  Ref<Object> PosTransform() const { return posTransform; }
  float PosOffset() const { return posOffset; }
  Vec3 Forward() const { return rotTransform ? rotTransform->Forward() : axis::FORWARD; }
  float FlipAngle() const { return flipAngle.Value(); }
  bool Simplified() const { return !localPlayer; }
  bool IsStaticDisplay() const { return isStaticDisplay; }
  bool Initialized() const { return initialized; }
  const std::array<WheelData, 4>& Wheels() const { return wheelDatas; }
  float AirTiltY() const { return airTiltAmountY.Value(); }
  void SetRandom(Random r) { random = r; }

  void Start() override;
  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Update() override;

  // The body's turn for a packet: up to the ground normal, heading, air tilt and drift yaw. A zero
  // orientation leaves the body unturned, a zero normal counts as up, and the product is unit length.
  static Quat BodyRotation(Vec3 normal, Quat orientation, float tiltX, float tiltY, float drift);
  // The three wheels the body rests on (frontHigh, rearHigh, low) and the side of the low one.
  struct Support {
    int frontHigh, rearHigh, low;
    float sign;
  };
  static Support SupportTriangle(const std::array<float, 4>& v);

 private:
  void UpdateSuspension(float dt, float speedSq);
  void UpdateAxles(float dt);
  void UpdateChassisLean(float velocityChange, float dt);
  float Penetration(WheelData& w, float speedSq);
  void StartWheels();
  void RefreshFlares();
  bool lightsOn = false;

  Ref<Object> posTransform, rotTransform;
  float posOffset = 0;
  bool localPlayer = false, remote = false, initialized = false, isStaticDisplay = false, started = false;
  std::array<WheelData, 4> wheelDatas;
  AxleState frontAxleState, rearAxleState;
  Vec3 lastVelocity{0};
  float lastVelocityMagnitude = 0, airTimer = 0, landingImpactTimer = 0, randomAirTiltValue = 0;
  int randomAirTiltDirection = 0;
  SmoothFloat airTiltAmountX, airTiltAmountY, flipAngle;
  SmoothFloat wheelAngle{0.15f, 0}, chassisJointOffset{CHASSIS_POSITION_SMOOTHING_DURATION, 0};
  SmoothFloat chassisAngleX, chassisAngleY;
  float chassisTargetOffset = 0, chassisMinOffset = 0;
  std::optional<float> chassisMinAngleX, chassisMinAngleY;
  Vec2 leanRangeX{0}, leanRangeY{0};
  Vec2 chassisLeanSmooth{0}, chassisLeanVelocity{0};
  Vec3 chassisPivotOffset{0};
  std::optional<Vec3> flipDirection;
  float flipVelocity = 1;
  VisualizationPacket latestData;
  Vec3 smoothNormal = axis::UP, smoothNormalVelocity{0};
  Vec3 posVel{0};
  float posSmoothing = 0, posSmoothingVel = 0, posSmoothingTarget = 0.09f;
  Random random{7};
};

}  // namespace dravik
