/*
 * Poses the race camera in each fixed step. UpdatePose turns the car's state into rig settings and
 * moves the car's virtual camera target; field of view and nitro blur are damped next, and then
 * either the rig solves the final pose or the hood object's pose is copied. Nothing moves until
 * Setup has supplied a camera and AssignCarToFollow a car. The enabled flag and layer override can
 * be set without an instance, and Setup applies them to the camera it receives.
 */
#include "simulation/camera/game_camera.h"

#include <algorithm>
#include <cmath>

#include "audio/ambience.h"
#include "engine/core/time.h"
#include "simulation/camera/radial_blur.h"
#include "simulation/car/car_colliders.h"
#include "simulation/car/shared_car_logic.h"
#include "toolbox/debug/debug_values.h"
#include "toolbox/core/layers.h"
#include "toolbox/settings/settings.h"

namespace dravik {
namespace {

// Damps each axis of the given frame separately, so sideways, vertical and depth lag can differ.
// The exponential makes the result independent of step length; a damping of 0.5 with a step of
// 0.02 covers about 4 percent, and zero or less snaps.
Vec3 DampAxis(Vec3 current, Vec3 target, Vec3 damping, Quat frame, float dt) {
  Vec3 local = Inverse(frame) * (target - current);
  for (int i = 0; i < 3; ++i) local[i] *= damping[i] <= 0 ? 1.0f : 1 - std::exp(-dt / damping[i]);
  return current + frame * local;
}

}  // namespace

// Solves rotation first, from the camera's old position, because the wanted position is laid out
// along the new forward and up axes. Without a follow object the position stays, and without a
// look-at object the rotation stays.
void CameraRig::Solve(Object& camera, float verticalFov, float dt, float aspect) {
  float halfFov = verticalFov * 0.5f * DEG2RAD;
  Quat rotation = camera.Rotation();
  if (lookAt) {
    Vec3 toTarget = lookAt->Position() - camera.Position();
    if (SqrMagnitude(toTarget) > EPSILON) {
      // Turn so that the look-at point lies at the aim's screen position rather than the centre.
      float pitch = (aimScreen.y - 0.5f) * verticalFov;
      // The horizontal angle follows from the vertical one through the tangent, not by plain
      // scaling with the aspect.
      float horizontalFov = 2 * std::atan(std::tan(halfFov) * std::max(aspect, EPSILON)) * RAD2DEG;
      float yaw = (0.5f - aimScreen.x) * horizontalFov;
      Quat aim = LookRotation(toTarget) * Euler(-pitch, yaw, 0);
      float t = aimDamping.x <= 0 ? 1.0f : 1 - std::exp(-dt / aimDamping.x);
      rotation = Slerp(rotation, aim, t);
    }
  }
  if (follow) {
    Vec3 tracked = follow->Position() + trackedOffset;
    Vec3 forward = rotation * axis::FORWARD;
    Vec3 up = rotation * axis::UP;
    // Counted from the top: a screen Y above 0.5 puts the point below the centre, so the camera rises.
    float shift = distance * std::tan((screenY - 0.5f) * 2 * halfFov);
    Vec3 wanted = tracked - forward * distance + up * shift;
    camera.SetPosition(DampAxis(camera.Position(), wanted, damping, rotation, dt));
  }
  camera.SetRotation(rotation);
}

void GameCamera::Setup(Ref<Camera> camera, DataBaseGameplayValues::VisualValues values, bool landscape) {
  sceneCamera = camera;
  config = values;
  isLandscape = landscape;
  joystick = DebugValues::Get().joystickSensitivity.ValueOrDefault() > 0;
  // Cleared first so that a missing camera does not leave the previous camera's mask behind.
  defaultCullingMask.reset();
  if (!sceneCamera) return;
  sceneCamera->fieldOfView = std::min(BaseFoV(), MAX_APPLIED_FOV);
  // Must be read before ApplyCullingMask, which may overwrite the camera's mask with the override.
  defaultCullingMask = sceneCamera->cullingMask;
  sceneCamera->SetEnabled(cameraEnabled);
  ApplyCullingMask();
}

void GameCamera::SetCameraEnabled(bool value) {
  cameraEnabled = value;
  if (HasInstance())
    if (auto camera = Instance()->sceneCamera) camera->SetEnabled(value);
}

// An empty list is an override that draws no layers, whereas no list at all returns to the
// camera's default mask.
void GameCamera::SetCameraLayerOverride(std::optional<std::vector<std::string_view>> layerNames) {
  if (layerNames) {
    uint32_t mask = 0;
    for (auto name : *layerNames) mask |= Layers::GetMask({name});
    cameraLayerOverride = mask;
  } else {
    cameraLayerOverride.reset();
  }
  if (HasInstance()) Instance()->ApplyCullingMask();
}

void GameCamera::SetCameraLayer(std::string_view layerName, bool active) {
  if (!HasInstance()) return;
  auto defaultMask = Instance()->defaultCullingMask;
  if (!defaultMask) return;
  // The first toggle starts from the default mask and turns it into an override; later ones build
  // on that. Switching off bit 2 of mask 7 leaves 5.
  uint32_t mask = cameraLayerOverride.value_or(*defaultMask);
  uint32_t bit = Layers::GetMask({layerName});
  cameraLayerOverride = active ? mask | bit : mask & ~bit;
  Instance()->ApplyCullingMask();
}

bool GameCamera::IsLayerActive(std::string_view layerName) const {
  uint32_t bit = Layers::GetMask({layerName});
  return sceneCamera && bit != 0 && (sceneCamera->cullingMask & bit) != 0;
}

void GameCamera::ApplyCullingMask() {
  if (!sceneCamera || !defaultCullingMask) return;
  sceneCamera->cullingMask = cameraLayerOverride.value_or(*defaultCullingMask);
}

void GameCamera::SetCameraFollow(Ref<Object> followPosition, Ref<Object> lookTarget) {
  rig.follow = followPosition;
  rig.lookAt = lookTarget;
}

void GameCamera::SetView(Vec3 position, Vec3 forward) {
  if (!sceneCamera) return;
  // A direction of almost no length keeps the current rotation.
  Quat rotation = SqrMagnitude(forward) > EPSILON ? LookRotation(Normalize(forward), axis::UP) : sceneCamera->Owner().Rotation();
  sceneCamera->Owner().SetPositionAndRotation(position, rotation);
}

// The world is heard from where it is seen.
void GameCamera::FollowWithListener() {
  if (GlobalAudioListener::HasInstance() && sceneCamera)
    GlobalAudioListener::Instance()->SetFollowTarget(sceneCamera->OwnerRef());
}

void GameCamera::Start() {
  // The player's choice of view holds from the first frame of the race.
  if (Settings::IsReady() && Settings::HoodCamEnabled()) ToggleHoodCam();
}

void GameCamera::ToggleNormalCam() {
  freeCam = hoodCam = false;
  FollowWithListener();
  // Applies the current state again, so the rig's follow and look-at objects are refreshed.
  SetState(state);
}

// The hood view poses the same rendering camera, so the listener stays on it. Its rig looks at
// nothing: it is turned towards its aim point each step.
void GameCamera::ToggleHoodCam() {
  freeCam = false;
  hoodCam = true;
  FollowWithListener();
  // Creating the hood object now lets it start from the camera's present pose. HoodObject reads
  // the camera, hence the check.
  if (sceneCamera) HoodObject();
}

float GameCamera::FarClip() const { return sceneCamera ? sceneCamera->farClip : 0.0f; }

void GameCamera::SetFarClip(float value, float duration) {
  // A fade still running would keep overwriting the new value.
  farClipRoutine.Stop();
  if (!sceneCamera) return;
  if (duration > 0)
    farClipRoutine = StartTask(task_FarClip(sceneCamera->farClip, value, duration));
  else
    sceneCamera->farClip = value;
}

Task GameCamera::task_FarClip(float start, float end, float duration) {
  float timer = 0;
  while (timer < duration) {
    timer += Time::Delta();
    // An exponential ease-in: at half the duration only 2^-5, about 3 percent, of the change is
    // done, and the last step reaches exactly 1.
    float k = std::exp2(10 * (std::min(timer, duration) / duration - 1));
    if (sceneCamera) sceneCamera->farClip = start + (end - start) * k;
    co_await NextFrame{};
  }
  if (sceneCamera) sceneCamera->farClip = end;
}

void GameCamera::SetDefaultFoV(float fov) {
  defaultFoV = fov;
  // Takes effect at once, without the damping that FixedUpdate applies to later changes.
  if (sceneCamera) sceneCamera->fieldOfView = std::min(fov - FoVReduction(), MAX_APPLIED_FOV);
}

void GameCamera::AssignCarToFollow(Ref<CarLogic> value) {
  car = value;
  rig.trackedOffset = Vec3(0, isLandscape ? 1.4f : 1.75f, 0);
  // SetState does nothing to the rig while there is no car, so a race state chosen earlier is
  // applied here.
  if (state == State::Race) SetState(State::Race);
}

void GameCamera::SetState(State value) {
  // Stored before the car check, so the choice survives until a car is assigned.
  state = value;
  if (!car) return;
  auto target = car->SharedLogic()->VirtualCameraTarget();
  switch (value) {
    case State::Path:
      // With both cleared, Solve leaves the pose alone and SetView can place the camera.
      rig.follow = {};
      rig.lookAt = {};
      break;
    case State::Race:
      rig.follow = VisualTransform();
      rig.lookAt = target;
      break;
    case State::Static:
      rig.follow = {};
      rig.lookAt = target;
      break;
    case State::Undefined: break;
  }
}

// The car's body as its visuals show it; the physics sphere while it has none.
Ref<Object> GameCamera::VisualTransform() const {
  if (auto view = car->SharedLogic()->View())
    if (auto rig = view->RigTransform()) return rig;
  return car->PhysicsSphere()->OwnerRef();
}
Vec3 GameCamera::VisualPosition() const { return VisualTransform()->Position(); }
// The car's direction of travel is its local right axis, not the usual forward axis.
Vec3 GameCamera::VisualForward() const { return car->Owner().Rotation() * axis::RIGHT; }

// Bonuses add up and are then capped. The hood view raises both the sum and the cap by 40, so it
// does not use up room meant for boosts and drifts. Outside Running the view narrows instead, by
// 10 once finished and by 20 otherwise.
float GameCamera::TargetFieldOfView() const {
  float extra = 0;
  if (state == State::Race && car) {
    auto s = car->CurrentState();
    if (s == CarLogic::State::Running) {
      if (car->IsBoostingOrNitroing()) extra += 20;
      if (car->IsLandingBoost()) extra += 25;
      if (car->IsDrifting() && car->IsInCorner()) extra += 25;
      if (hoodCam) extra += 40;
      extra = std::min(extra, (hoodCam ? 40.0f : 0.0f) + MAX_EXTRA_FOV);
    } else {
      extra = s == CarLogic::State::Finished ? -10.0f : -20.0f;
    }
  }
  return BaseFoV() + extra;
}

// Adjustments add up, so drifting during a landing boost brings the camera 2.25 closer, though not
// below the minimum.
float GameCamera::TargetDistance() const {
  float d = DEFAULT_DISTANCE;
  if (car->IsDrifting()) d -= 1;
  if (car->IsLandingBoost()) d -= 1.25f;
  if (car->IsBoostingOrNitroing()) d += 0.35f;
  if (car->Airborne()) d += 1.5f;
  return std::max(d, MIN_DISTANCE);
}

void GameCamera::FixedUpdate() {
  if (!car || !sceneCamera || !sceneCamera->Enabled()) return;
  float dt = Time::FixedDelta();
  // Comes first because Solve uses the rig settings and the target position written here.
  UpdatePose(dt);
  // The applied view never reaches 180, where the projection breaks down.
  sceneCamera->fieldOfView =
      std::min(SmoothDamp(sceneCamera->fieldOfView, TargetFieldOfView(), fovVel, 0.5f, dt), MAX_APPLIED_FOV);
  if (auto* blur = RadialBlurFeature::Instance()) {
    float target = car->IsNitroing() ? 1.0f : 0.0f;
    float amount = SmoothDamp(blur->BlurAmount(), target, blurVel, 0.25f, dt);
    // Damping only creeps towards zero, so a small remainder is cut off to end the blur.
    if (target == 0 && amount < 0.01f) amount = 0;
    blur->SetBlurAmount(amount);
    blur->ApplyTo(*sceneCamera);
  }
  if (hoodCam && hoodRig && state == State::Race)
    sceneCamera->Owner().SetPositionAndRotation(hoodRig->Position(), hoodRig->Rotation());
  else
    rig.Solve(sceneCamera->Owner(), sceneCamera->fieldOfView, dt, sceneCamera->Aspect());
}

Object& GameCamera::HoodObject() {
  if (!hoodRig) {
    hoodRig = Object::Create("HoodCamera", OwnerRef());
    hoodRig->SetPositionAndRotation(sceneCamera->Owner().Position(), sceneCamera->Owner().Rotation());
  }
  return *hoodRig;
}

void GameCamera::UpdatePose(float dt) {
  if (state != State::Race) return;
  Vec3 position = VisualPosition();
  Vec3 forward = Normalize(VisualForward());
  Vec3 velocity = car->Velocity();
  auto target = car->SharedLogic()->VirtualCameraTarget();
  if (hoodCam) {
    bool flipping = car->IsFlipping();
    Object& hood = HoodObject();
    hood.SetPosition(position - (flipping ? 1.0f : 0.8f) * forward + (flipping ? 4.0f : 1.7f) * axis::UP);
    Vec3 aim = position + (flipping ? 5.0f : 3.0f) * forward + (flipping ? 1.5f : 1.8f) * axis::UP;
    // At a step of 0.02 the factor reaches 1 and the turn is complete; a step of 0.01 covers half
    // of it.
    hood.SetRotation(Slerp(sceneCamera->Owner().Rotation(), LookRotation(aim - hood.Position()), Clamp01(50 * dt)));
    return;
  }
  const CarTrack* track = car->Track();
  float flatSpeed = Magnitude(Vec3(velocity.x, 0, velocity.z));
  // The look-ahead grows with speed over the ground: half the configured distance at rest, one and
  // a half times at 60.
  float ahead = config.cameraLookAtDistance * (flatSpeed / 60 + 0.5f);
  CarTrack::Reading followReadout = track ? track->Read(track->FutureApproxParameter(car->SplineIndex(), ahead))
                                          : car->Readout();
  auto s = car->CurrentState();
  if (s == CarLogic::State::Finished) {
    rig.aimDamping = {0.01f, 0.01f};
    rig.aimScreen = {1.2f, 0.25f};
    rig.damping = Vec3(0.01f);
    rig.screenY = 0.3f;
    // A target far behind the car makes the camera look back, and Solve then places it in front of
    // the car.
    target->SetPosition(position - 100.0f * forward);
    rig.follow = VisualTransform();
    // While the car is parking there is nothing to look at, so the camera keeps its last rotation.
    rig.lookAt = car->IsParking() ? Ref<Object>() : target;
  } else {
    // Horizontal aim reaches 120 units but vertical only 20, so the car's pitch sways the view far
    // less than its turning.
    Vec3 h = position + 120.0f * Vec3(forward.x, 0, forward.z) + Vec3(0, 20 * forward.y, 0);
    Vec3 vn = Magnitude(velocity) < 0.00001f ? Vec3(0) : Normalize(velocity);
    Vec3 vp = position + 120.0f * Vec3(vn.x, 0, vn.z) + Vec3(0, 20 * vn.y, 0);
    // A blend of 0 aims along the car's heading, 1 along its actual motion; they differ when it
    // slides.
    Vec3 a = h + (vp - h) * Clamp01(config.cameraVelocityBlend);
    a.y += velocity.y * (car->Airborne() ? config.cameraAirYVelocityLookDown : 1.0f) * (joystick ? 0.5f : 1.0f);
    // Pulls the aim towards the track ahead, at the car's own height. Joystick control leaves this
    // pull out.
    Vec3 lane(followReadout.point.x, position.y, followReadout.point.z);
    a = a + (lane - a) * (joystick ? 0.0f : Clamp01(config.cameraLaneBlend));
    float smoothing = joystick ? 0.01f : config.cameraSmoothing;
    target->SetPosition(SmoothDamp(target->Position(), a, followPointVel, smoothing, dt));
  }
  // Replaces the target position just set above until the car is running. As k goes from 0 to 1
  // the target moves from 35 units behind the car to 30 ahead, before the offset along the
  // camera's view.
  if (s != CarLogic::State::Running && s != CarLogic::State::Finished) {
    if (s == CarLogic::State::ReadyToLaunch || s == CarLogic::State::Launching) levelTimer += dt;
    Vec3 q = car->Position();
    Vec3 c = sceneCamera->Owner().Forward();
    float k = Clamp01(startCurve.Evaluate(levelTimer / 3.5f));
    float o = 10 * startCurve.Evaluate(Clamp01(1 - levelTimer / 3.5f));
    Vec3 from = q - 20.0f * forward, to = q + 45.0f * forward;
    target->SetPosition(from + (to - from) * k - 15.0f * forward + o * c);
    // Rewritten each step before the start, so the damping below begins from this value and shifts
    // it slightly.
    rig.screenY = 0.3f + 0.4f * Clamp01(startCurve.Evaluate(levelTimer / 5.25f));
  }
  if (s != CarLogic::State::Finished) {
    float base = car->Airborne() ? config.cameraAirFraming
                 : car->IsDrifting() ? 0.8f
                 : car->IsBoostingOrNitroing() ? 0.65f
                                               : 0.85f;
    // Height above the track point adds to the framing: 10 units give 0.3, which is also the most
    // it can add.
    float wanted = base + std::min(0.03f * (position.y - followReadout.point.y), 0.3f);
    rig.screenY = SmoothDamp(rig.screenY, wanted, airYVel, 0.45f, dt);
  }
  // Runs in all car states, so the distance keeps adjusting after the finish as well.
  rig.distance = SmoothDamp(rig.distance, TargetDistance(), distanceVel, 0.5f, dt);
}

void GameCamera::OnDestroy() {
  Singleton<GameCamera>::OnDestroy();
  // Leaving the race during nitro must not leave later scenes blurred.
  if (auto* blur = RadialBlurFeature::Instance()) blur->SetBlurAmount(0);
  if (sceneCamera) RadialBlurFeature::RemoveFrom(*sceneCamera);
}

}  // namespace dravik
