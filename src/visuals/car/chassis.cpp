/*
 * Turns the latest simulation packet into poses for the car's rig. SetUpdateData stores the
 * packet, FixedUpdate moves the car's position, and Update does the rest in a fixed order: flip,
 * air tilt, body rotation, suspension, axles, steering, lean. The order matters because
 * UpdateSuspension leaves offsets, angles and lean ranges in fields that UpdateChassisLean reads
 * in the same frame. Initialize has to come before either update does anything, while StartWheels
 * runs once from whichever entry point needs it first.
 */
#include "visuals/car/chassis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/render_component.h"
#include "engine/render/sprite_renderer.h"
#include "simulation/track/track_root.h"
#include "toolbox/core/layers.h"
#include "visuals/car/combine_info.h"

namespace dravik {
namespace {

float Deg(float radians) { return radians * 57.29578f; }
bool NearZero(float v) { return std::abs(v) <= 8 * std::numeric_limits<float>::epsilon(); }
bool IsRightWheel(int w) { return w == Chassis::FR || w == Chassis::RR; }

}  // namespace

// The target is a step in degrees for this one call, not a speed per second. One wrap is enough
// while a step stays under a full turn: 350 plus 20 gives 370, stored as 10.
void Chassis::AxleState::Tick(float target, float damping) {
  if (Time::Scale() < 0.01f) return;
  // A zero target means no drive, so the wheel keeps a share of its last step. With damping 0.65 a
  // step of 20 becomes 7, then 2.45.
  if (NearZero(target)) target = Clamp01(1 - damping) * angleSpeed;  // coasting
  angle += target;
  angleSpeed = target;
  if (angle >= 360) angle -= 360;
  if (angle < 0) angle += 360;
}

Quat Chassis::BodyRotation(Vec3 normal, Quat orientation, float tiltX, float tiltY, float drift) {
  float n = glm::length(normal);
  Quat up = n > 1e-6f ? FromToRotation(axis::UP, normal / n) : Quat(IDENTITY);
  float qn = glm::length(glm::vec4(orientation.x, orientation.y, orientation.z, orientation.w));
  Quat base = qn > 1e-6f ? orientation / qn : Quat(IDENTITY);
  // The simulation's car frame has its nose along +x: the tilts turn about its x and z axes, then the
  // drift yaw, and a quarter turn brings the rig's +z nose onto that frame's +x.
  Quat q = up * base * AngleAxis(tiltX, axis::RIGHT) * AngleAxis(tiltY, axis::FORWARD) * AngleAxis(drift, axis::UP) *
           AngleAxis(90, axis::UP);
  return Normalize(q);
}

// Finds the least compressed wheel and leaves it out; its axle gives the other wheel as high, and
// the opposite axle gives both a high and a low one. For FR 0.1, FL 0.3, RR 0.2, RL 0.4 the front
// holds the minimum, so FR drops out and the result is frontHigh FL, rearHigh RL, low RR. If the
// two wheels of the opposite axle tie, high and low name the same wheel.
Chassis::Support Chassis::SupportTriangle(const std::array<float, 4>& v) {
  float minFront = std::min(v[FR], v[FL]), minRear = std::min(v[RR], v[RL]);
  Support s{};
  if (minFront < minRear) {
    s.frontHigh = v[FR] < v[FL] ? FL : FR;
    s.rearHigh = v[RR] > v[RL] ? RR : RL;
    s.low = v[RR] < v[RL] ? RR : RL;
  } else {
    s.frontHigh = v[FR] > v[FL] ? FR : FL;
    s.rearHigh = v[RR] < v[RL] ? RL : RR;
    s.low = v[FR] < v[FL] ? FR : FL;
  }
  // A positive roll raises the right side, so a low wheel on the right needs a negative one.
  s.sign = IsRightWheel(s.low) ? -1.0f : 1.0f;
  return s;
}

Ref<CombineInfo> Chassis::Info() const { return Owner().Get<CombineInfo>(); }

void Chassis::Initialize(Ref<Object> pos, Ref<Object> rot, float offset, bool isLocal, bool isRemote) {
  posTransform = pos;
  rotTransform = rot;
  posOffset = offset;
  localPlayer = isLocal;
  remote = isRemote;
  initialized = true;
}

void Chassis::SetUpdateData(const VisualizationPacket& data) {
  // Packets for a remote car may arrive late, and an older one would pull the car back. An equal
  // timestamp is accepted, and a car that is not remote takes each packet.
  if (remote && data.local.timestamp < latestData.local.timestamp) return;
  latestData = data;
}

void Chassis::StartWheels() {
  // A second run would record pivots already lifted by the suspension as their default poses, and
  // the lift would add up.
  if (started) return;
  started = true;
  if (chassisPivot && chassisJoint) chassisPivotOffset = chassisPivot->Position() - chassisJoint->Position();
  if (chassisJoint && frontPivotR) {
    if (auto lift = chassisJoint->Parent()) {
      auto grand = lift->Parent();
      float scale = grand ? grand->LocalScale().y : 1;
      Vec3 p = lift->LocalPosition();
      // Chooses the height at which the joint's parent and the front right pivot's local height
      // add up to the wheel radius in the grandparent's units. Radius 0.5, scale 2 and pivot
      // height 0.1 give 0.25 - 0.1 = 0.15.
      lift->SetLocalPosition({p.x, wheelRadius / scale - frontPivotR->LocalPosition().y, p.z});
    }
  }
  Ref<Object> pivots[4] = {frontPivotR, frontPivotL, rearPivotR, rearPivotL};
  Ref<Object> axles[4] = {frontWheelAxleR, frontWheelAxleL, rearWheelAxleR, rearWheelAxleL};
  for (int i = 0; i < 4; ++i) {
    auto& w = wheelDatas[i];
    w.wheelTravel = wheelTravel;
    w.wheelRadius = wheelRadius;
    w.scale = Owner().LossyScale().y;
    w.pivot = pivots[i];
    w.axis = axles[i];
    w.defaultPose = pivots[i] ? pivots[i]->LocalPosition() : Vec3(0);
  }
}

void Chassis::Start() { StartWheels(); }

void Chassis::FixedUpdate() {
  if (!initialized || isStaticDisplay || !posTransform) return;
  // The packet gives the sphere's centre; one radius lower is the point where the car stands.
  Vec3 target = latestData.common.physicsPosition - axis::UP * posOffset;
  posTransform->SetPosition(SmoothDamp(posTransform->Position(), target, posVel, posSmoothing, Time::FixedDelta()));
}

void Chassis::Update() {
  if (!initialized) return;
  // Initialize may be followed by an Update before Start has run, and the suspension below needs
  // the wheel data.
  StartWheels();
  float dt = Time::Delta();
  const auto& c = latestData.common;
  float speed = glm::length(c.physicsVelocity);
  if (!c.airborne) {
    Vec3 normal = latestData.ghost.trackNormal;
    if (glm::length(normal) < 1e-6f) normal = axis::UP;  // blended packets may carry no normal
    // The faster the car, the quicker the body follows the ground: speed 20 smooths over 0.5 s, 50
    // and above over 0.2 s, 10 and below over 1 s. A car at rest holds its normal, which also
    // keeps the division away from zero.
    if (speed > 0.01f) smoothNormal = SmoothDamp(smoothNormal, normal, smoothNormalVelocity, Clamp(10 / speed, 0.2f, 1.0f), dt);
    float a = flipAngle.Value();
    // On the ground a flip ends at the nearer upright pose: from 250 degrees it runs on to 360,
    // from 150 it goes back to 0.
    flipAngle.Update(std::abs(a) > 180 ? std::copysign(360.0f, a) : 0.0f, 0.04f, dt);
    a = flipAngle.Value();
    // 360 and 0 are the same pose, so snapping within two degrees of either hardly shows.
    // ResetFlip also clears the axis, so the next flip chooses a new one.
    if (std::abs(a) < 2 || std::abs(std::abs(a) - 360) < 2) ResetFlip();
  } else if (c.flipEngaged) {
    // The axis and smoothing time are chosen once per flip and held until ResetFlip, even as the
    // car moves on along the spline.
    if (!flipDirection) {
      // The boost pad under the car says about which axis and how fast it flips: its vector's length
      // is the flip's smoothing time. Off a track the flip is a slower roll about the nose.
      flipDirection = axis::FORWARD;
      flipVelocity = 1.5f;
      if (TrackRoot::HasInstance()) {
        flipVelocity = 1;
        if (auto boost = TrackRoot::Instance()->GetLatestFeature<TrackBoost>(c.splinePosition)) {
          float length = glm::length(boost->flipDirection);
          if (length > 1e-6f) {
            flipDirection = boost->flipDirection / length;
            flipVelocity = length;
          }
        }
      }
    }
    flipAngle.Update(FLIP_TOTAL_ROTATION, flipVelocity, dt);
  }
  if (flipTransform && flipDirection) flipTransform->SetLocalRotation(AngleAxis(flipAngle.Value(), *flipDirection));

  if (c.airborne) {
    // Zero means that no tilt has been drawn for this jump. The draw happens once, so the targets
    // stay put while the car is in the air.
    if (randomAirTiltDirection == 0) {
      randomAirTiltDirection = random.Value() < 0.5f ? -1 : 1;
      randomAirTiltValue = 2 + 7 * random.Value();
    }
    // A drawn value of 5 gives an X target of 10 degrees over 1.5 s and a Y target of -95 over 2
    // s; a larger draw tilts further but more slowly.
    airTiltAmountX.Update(2 * randomAirTiltValue, randomAirTiltValue / 5 + 0.5f, dt);
    airTiltAmountY.Update(-90 - randomAirTiltValue, randomAirTiltValue / 5 + 1, dt);
    airTimer += dt;
  } else if (std::abs(airTiltAmountX.Value()) > 0.01f || std::abs(airTiltAmountY.Value()) > 0.01f) {
    // OnLand sets the timer to 1 and it runs down at 2 per second, so the impact curve is crossed
    // in half a second. The X target has the opposite sign to the one in the air and grows with
    // air time: value 5, curve 1 and 0.8 s aloft give -4 degrees.
    landingImpactTimer -= 2 * dt;
    float f = landingImpactCurve.Evaluate(1 - landingImpactTimer);
    airTiltAmountX.Update(-(randomAirTiltValue * f * airTimer), 0.1f, dt);
    airTiltAmountY.Update(0, 0.1f, dt);
  } else {
    // The direction is cleared only once both tilts have died away. It multiplies the X tilt in
    // the body rotation below, so clearing it at touchdown would cut the tilt off in one frame.
    airTiltAmountX.ForceValue(0);
    airTiltAmountY.ForceValue(0);
    randomAirTiltDirection = 0;
    airTimer = 0;
  }
  // FixedUpdate uses this smoothing time: the car follows the sphere more tightly in the air and
  // during the landing impact. The change itself is eased, so the follow speed does not jump.
  posSmoothingTarget = landingImpactTimer > 0 || c.airborne ? 0.07f : 0.09f;
  posSmoothing = SmoothDamp(posSmoothing, posSmoothingTarget, posSmoothingVel, 0.5f, dt);

  if (rotTransform && !isStaticDisplay) {
    // A car that has no orientation yet (before its first step, a still display) keeps its own turn.
    float qn = glm::length(glm::vec4(c.physicsOrientation.x, c.physicsOrientation.y, c.physicsOrientation.z,
                                     c.physicsOrientation.w));
    if (qn > 1e-6f)
      rotTransform->SetRotation(BodyRotation(smoothNormal, c.physicsOrientation,
                                             airTiltAmountX.Value() * static_cast<float>(randomAirTiltDirection),
                                             airTiltAmountY.Value(), latestData.ghost.visualDrift));
    else
      rotTransform->SetLocalRotation(Quat(IDENTITY));
  }
  UpdateSuspension(dt, speed * speed);
  UpdateAxles(dt);
  float steer = Clamp(latestData.ghost.rotationDelta, -45.0f, 45.0f);
  if (!latestData.local.cornerDrifting) steer = -steer;
  wheelAngle.Update(steer, dt);
  for (auto& axle : {frontWheelAxleR, frontWheelAxleL})
    if (axle) axle->SetLocalRotation(AngleAxis(wheelAngle.Value(), axis::UP));
  // The speed change is measured against the previous frame, so this call has to come before
  // lastVelocityMagnitude is overwritten.
  UpdateChassisLean(speed - lastVelocityMagnitude, dt);
  lastVelocity = c.physicsVelocity;
  lastVelocityMagnitude = speed;
}

float Chassis::Penetration(WheelData& w, float speedSq) {
  // Cleared first, so that a wheel whose ray misses reports no contact instead of an old one.
  w.raycastInfo.reset();
  if (!w.axis || !w.pivot || !PhysicsWorld::Exists()) return 0;
  Vec3 up = w.pivot->Up();
  // The ray starts one radius above the axle, so ground just touching the wheel lies two radii
  // away.
  Vec3 origin = w.axis->Position() + up * w.wheelRadius;
  auto hits = Physics::RaycastAll(origin, -up, w.wheelRadius * 4 * w.scale, wheelMask ? wheelMask : Layers::WheelCollisionLayerMask(), 10);
  const RaycastHit* best = nullptr;
  // The nearest hit is searched for, so the order of the results does not matter.
  for (auto& h : hits)
    if (!best || h.distance <= best->distance) best = &h;
  if (!best) return 0;
  // Compression is what the ray falls short of two radii, plus the lift the wheel already has.
  // Radius 0.5, a hit at 0.9 and a lift of 0.1 give 0.2. Ground further away can make the result
  // negative.
  float d = 2 * w.wheelRadius - best->distance + std::max(0.0f, w.smoothDistance.Value());
  // Road noise reaches only compressed wheels and grows with the square of the speed: at speed 10
  // the factor is 100 / 500, so at most 0.01 is added.
  if (d > 0) d += Clamp01(speedSq / WHEEL_NOISE_SPEED_SQ) * random.Value() * WHEEL_NOISE_MAX;
  w.raycastInfo = *best;
  return d;
}

void Chassis::UpdateSuspension(float dt, float speedSq) {
  std::array<float, 4> v{};
  for (int i = 0; i < 4; ++i) {
    wheelDatas[i].distance = Penetration(wheelDatas[i], speedSq);
    // The supports use the smoothed values from before this frame's update at the end of the
    // method, so a new ray result reaches the body one frame later.
    v[i] = wheelDatas[i].smoothDistance.Value();
  }
  const float R = rideHeight;
  auto s = SupportTriangle(v);
  // The height a wheel forces on the body once its travel is used up. With ride height 0 and
  // travel 0.3, a compression of 0.4 gives 0.1, and 0.2 gives 0.
  auto h = [&](int w) { return R + std::max(R, v[w] - wheelDatas[w].wheelTravel); };
  // This is the floor for the body's height, which UpdateChassisLean enforces; the target offset
  // below is only approached smoothly.
  chassisMinOffset = std::max(R, (h(s.frontHigh) + h(s.rearHigh)) / 2);
  chassisTargetOffset = std::min({v[s.frontHigh], v[s.rearHigh], v[s.low]}) + 2 * R;
  // FR and RL are diagonal, so this one pair yields both the track and the wheelbase.
  Vec3 fr = wheelDatas[FR].defaultPose, rl = wheelDatas[RL].defaultPose;
  float halfTrack = std::max(1e-3f, std::abs(fr.x - rl.x) / 2), halfBase = std::max(1e-3f, std::abs(fr.z - rl.z) / 2);
  float yX = 0, yY = 0;
  // An empty angle means the wheels force no tilt, and UpdateChassisLean then eases that angle
  // back to zero.
  chassisMinAngleX.reset();
  chassisMinAngleY.reset();
  if (h(s.frontHigh) > R || (h(s.low) > R && h(s.rearHigh) > R)) {
    // Half the height difference over half the track gives the roll. Heights of 0.1 and 0 with a
    // half track of 0.8 give atan(0.05 / 0.8), about 3.6 degrees.
    yX = (std::max(h(s.frontHigh), h(s.rearHigh)) - h(s.low)) / 2;
    chassisMinAngleX = s.sign * Deg(std::atan2(yX, halfTrack));
  }
  if (h(s.frontHigh) > R || h(s.rearHigh) > R) {
    // Positive when the front is pushed up higher, which raises the nose.
    yY = (h(s.frontHigh) - h(s.rearHigh)) / 2;
    chassisMinAngleY = Deg(std::atan2(yY, halfBase));
  }
  bool rollWins = std::abs(yX) > std::abs(yY);
  const float C = rollWins ? yX : yY, D = rollWins ? -C : C;
  std::array<float, 4> lean{D, C, -D, -C};
  const float J = chassisJointOffset.Value();
  std::array<float, 4> freeTravel{};
  // What is left of each wheel's travel at the body's current height. With travel 0.3, compression
  // 0.2, joint offset 0.1, and no ride height or lean, 0.2 remains.
  for (int i = 0; i < 4; ++i)
    freeTravel[i] = std::max(0.0f, wheelDatas[i].wheelTravel - std::max(0.0f, v[i] - J + R - lean[i]));
  // Each side is limited by its wheel with the least free travel, so a wheel at its stop allows no
  // lean towards it. The left wheels bound negative X and the right ones positive X; for Y these
  // are the rear and the front.
  leanRangeX = {-Deg(std::atan2(std::min(freeTravel[FL], freeTravel[RL]), halfTrack)),
                Deg(std::atan2(std::min(freeTravel[FR], freeTravel[RR]), halfTrack))};
  leanRangeY = {-Deg(std::atan2(std::min(freeTravel[RR], freeTravel[RL]), halfBase)),
                Deg(std::atan2(std::min(freeTravel[FR], freeTravel[FL]), halfBase))};
  for (auto& w : wheelDatas) {
    float current = w.smoothDistance.Value();
    // A wheel is pushed up about three times faster than it sinks back, 0.025 s against 0.075 s,
    // so it clears a bump quickly and settles softly.
    float time = w.distance > current ? CHASSIS_WHEEL_SMOOTHING_DURATION * 0.33f : CHASSIS_WHEEL_SMOOTHING_DURATION;
    w.smoothDistance.Update(w.distance, time, dt);
    // Negative compression is kept in smoothDistance for the contact test but does not move the
    // pivot, so the wheel never hangs below its default pose plus the ride height.
    if (w.pivot) w.pivot->SetLocalPosition(w.defaultPose + axis::UP * (R + std::max(0.0f, w.smoothDistance.Value())));
  }
}

void Chassis::UpdateAxles(float dt) {
  const auto& c = latestData.common;
  float speedSq = glm::dot(c.physicsVelocity, c.physicsVelocity);
  if (speedSq > WHEEL_LOCK_VELOCITY_SQ && rotTransform) {
    // Distance travelled along the nose over the circumference, in degrees: speed 20 for 0.01 s on
    // radius 0.5 is 0.2 / 3.14 of a turn, about 23 degrees. Reversing makes it negative.
    float step = rotTransform->InverseTransformDirection(c.physicsVelocity).z * dt / (wheelRadius * 6.2832f) * 360;
    // In the air the front wheels get no drive and coast, while the rear ones spin on by a fixed
    // 70 degrees per update.
    frontAxleState.Tick(c.airborne ? 0 : step, axleDamping);
    rearAxleState.Tick(c.airborne ? 70 : step, axleDamping);
  } else {
    // Below a speed of about 3.2 the wheels lose 65 percent of their step per update and soon
    // stand still.
    frontAxleState.Tick(0, WHEEL_LOCK_DAMPING);
    rearAxleState.Tick(0, WHEEL_LOCK_DAMPING);
  }
  SetWheelAxleAngles(frontAxleState.angle, rearAxleState.angle);
}

void Chassis::UpdateChassisLean(float velocityChange, float dt) {
  chassisJointOffset.Update(chassisTargetOffset, dt);
  // The smoothing may lag behind a sudden bump; forcing the value keeps the body within one wheel
  // travel above its floor.
  if (chassisJointOffset.Value() < chassisMinOffset) chassisJointOffset.ForceValue(chassisMinOffset);
  if (chassisJointOffset.Value() > chassisMinOffset + wheelTravel) chassisJointOffset.ForceValue(chassisMinOffset + wheelTravel);
  auto follow = [&](SmoothFloat& angle, const std::optional<float>& target) {
    // A growing angle is followed twice as fast as a shrinking one, so the body yields quickly to
    // a wheel at its stop.
    if (!target) angle.Update(0, CHASSIS_ANGLE_SMOOTHING_DURATION, dt);
    else angle.Update(*target, std::abs(*target) > std::abs(angle.Value()) ? 0.125f : 0.25f, dt);
  };
  follow(chassisAngleX, chassisMinAngleX);
  follow(chassisAngleY, chassisMinAngleY);
  Vec2 target{0};
  if (!latestData.common.airborne) {
    // Speeding up gives a negative Y, which raises the nose, and braking lowers it. Both stay
    // within the travel UpdateSuspension found free.
    target.y = Clamp(velocityChange * -CHASSIS_LEAN_VELOCITY_DELTA_MULTIPLIER, leanRangeY.x, leanRangeY.y);
    if (latestData.local.cornerDrifting)
      target.x = Clamp(latestData.ghost.visualDrift >= 0 ? -CHASSIS_DRIFT_LEAN_VELOCITY : CHASSIS_DRIFT_LEAN_VELOCITY,
                       leanRangeX.x, leanRangeX.y);
  }
  // Without the floor at zero, a frame longer than 1 / chassisDamping, about 0.29 s by default,
  // would turn the velocity round instead of damping it.
  float e = std::max(0.0f, 1 - chassisDamping * dt);
  chassisLeanVelocity = chassisLeanVelocity * e + (target - chassisLeanSmooth) * chassisStiffness * dt;
  chassisLeanSmooth += chassisLeanVelocity * dt;
  if (glm::dot(chassisLeanVelocity, chassisLeanVelocity) < 1e-5f) {
    chassisLeanSmooth = target;
    chassisLeanVelocity = Vec2(0);
  }
  if (!chassisJoint) return;
  float roll = chassisAngleX.Value() - chassisLeanSmooth.x, pitch = chassisAngleY.Value() - chassisLeanSmooth.y;
  // Roll about the nose raises the right side when positive; pitch raises the nose.
  Quat q = AngleAxis(roll, axis::FORWARD) * AngleAxis(-pitch, axis::RIGHT);
  chassisJoint->SetLocalScale(Vec3(1));
  // Rotates about the chassis pivot instead of the joint's own origin. With no rotation the two
  // pivot terms cancel and only the height remains.
  chassisJoint->SetLocalPose(q * (-chassisPivotOffset) + chassisPivotOffset + axis::UP * chassisJointOffset.Value(), q);
}

// The front spin goes to separate pivots because Update writes the steering to the front axles,
// and a spin written there would replace it. The rear wheels do not steer, so their axles take the
// spin directly.
void Chassis::SetWheelAxleAngles(float frontAngle, float rearAngle) {
  for (auto& p : frontWheelPivots)
    if (p) p->SetLocalRotation(AngleAxis(frontAngle, axis::RIGHT));
  for (auto& a : {rearWheelAxleR, rearWheelAxleL})
    if (a) a->SetLocalRotation(AngleAxis(rearAngle, axis::RIGHT));
}

void Chassis::ResetFlip() {
  flipDirection.reset();
  flipAngle.ForceValue(0);
  if (flipTransform) flipTransform->SetLocalRotation(Quat(IDENTITY));
}

// Sets the smoothed air, landing and flip state at once instead of easing it. The latest packet is
// kept, so the next Update carries on from it.
void Chassis::ResetVisualization() {
  landingImpactTimer = 0;
  if (chassisJoint) chassisJoint->SetLocalRotation(Quat(IDENTITY));
  smoothNormal = axis::UP;
  smoothNormalVelocity = Vec3(0);
  lastVelocity = Vec3(0);
  airTimer = 0;
  airTiltAmountX.ForceValue(0);
  airTiltAmountY.ForceValue(0);
  randomAirTiltValue = 0;
  randomAirTiltDirection = 0;
  ResetFlip();
}

void Chassis::PrepareForStaticDisplay() {
  // Has to run first, since the wheels are placed from their recorded default poses below.
  StartWheels();
  // The flag stops the position and body rotation from being driven. If Initialize has been
  // called, Update still runs the suspension and axles.
  isStaticDisplay = true;
  latestData = VisualizationPacket{};
  // An all-zero quaternion stands for "no orientation", which BodyRotation treats as unturned.
  latestData.common.physicsOrientation = Quat(0, 0, 0, 0);
  if (posTransform) posTransform->SetLocalPosition(Vec3(0));
  if (rotTransform) rotTransform->SetLocalRotation(Quat(IDENTITY));
  if (chassisJoint) chassisJoint->SetLocalRotation(Quat(IDENTITY));
  ResetFlip();
  frontAxleState = {};
  rearAxleState = {};
  for (auto& w : wheelDatas) {
    // StartWheels may have read the scale earlier, under a different parent scale, so it is read
    // again.
    w.scale = Owner().LossyScale().y;
    if (w.pivot) w.pivot->SetLocalPosition(w.defaultPose + axis::UP * rideHeight);
  }
}

void Chassis::SetLightsActive(bool value, Color color, float intensity) {
  // Stored before the refresh, because FlareBrightness reads it.
  lightsOn = value;
  RefreshFlares();
  for (auto& blob : blobLights) {
    if (!blob) continue;
    blob->SetActive(value);
    if (auto r = blob->Get<MeshRenderer>()) {
      r->Material()->SetColor("_BlobColor", color);
      r->Material()->SetFloat("_BlobIntensity", intensity);
    }
  }
  for (auto& blob : blobRearLights)
    if (blob) blob->SetActive(value);
}

void Chassis::EnableProps() {
  // Brightness is set before the objects are activated, so no flare appears with an outdated
  // alpha.
  RefreshFlares();
  for (auto* flares : {&flaresFront, &flaresRear})
    for (auto& flare : *flares)
      if (flare) flare->SetActive(true);
}

// Sets only the sprite's alpha and enabled state. EnableProps controls whether the object is
// active, and a flare shows only when both allow it.
void Chassis::RefreshFlares() {
  float value = FlareBrightness();
  for (auto* flares : {&flaresFront, &flaresRear})
    for (auto& flare : *flares)
      if (auto sprite = flare ? flare->Get<BillboardRenderer>() : Ref<BillboardRenderer>()) {
        sprite->color.a = value;
        sprite->SetEnabled(value > 0);
      }
}

// The night's weather may be set after the car is built: the flares follow every change.
void Chassis::Awake() {
  if (!Weather::IsListenerRegistered(this)) Weather::AddChangeListener(this);
}

void Chassis::OnDestroy() {
  // The listener is registered as a plain pointer to this object, so it has to be withdrawn before
  // the object goes away.
  if (Weather::IsListenerRegistered(this)) Weather::RemoveChangeListener(this);
}

void Chassis::SetShadowColor(Color color, float intensity) {
  // The shadow is held as a general render component; one that is not a MeshRenderer is left as it
  // is.
  auto* r = blobShadow ? dynamic_cast<MeshRenderer*>(blobShadow.Get()) : nullptr;
  if (!r) return;
  r->Material()->SetColor("_Color", color);
  r->Material()->SetFloat("_Intensity", intensity);
}

void Chassis::DisableChassis() {
  // The chassis may be disabled before its first update, and the loop below needs the pivots and
  // scale.
  StartWheels();
  SetEnabled(false);
  for (auto& w : wheelDatas) {
    if (!w.pivot || !w.axis || !PhysicsWorld::Exists()) continue;
    Vec3 up = w.pivot->Up();
    auto hit = Physics::Raycast(w.axis->Position() + up * w.wheelRadius, -up, w.wheelRadius * 4 * w.scale,
                       wheelMask ? wheelMask : Layers::WheelCollisionLayerMask());
    // With the component disabled no Update will move the wheels, so each is set down once, one
    // scaled radius above the ground. A wheel with no ground in reach stays where it is.
    if (hit) w.pivot->SetPosition(hit->point + axis::UP * w.wheelRadius * w.scale);
  }
}

std::optional<RaycastHit> Chassis::GetWheelContactData(int index, float limit) const {
  if (index < 0 || index > 3) return std::nullopt;
  const auto& w = wheelDatas[index];
  // With a limit of 0.1, a wheel 0.05 clear of the ground still counts as touching and one 0.2
  // clear does not. The hit comes from the last suspension update.
  if (w.smoothDistance.Value() < -limit || !w.raycastInfo) return std::nullopt;
  return w.raycastInfo;
}

}  // namespace dravik
