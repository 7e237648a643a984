/*
 * Follows a bot's car with the race camera and checks what the camera makes of the car's state:
 * field of view, nitro blur, chase and hood rigs, look-at target, far clip and layer mask. The
 * fixture builds track, car and camera, and a test then launches the race and advances it in steps
 * of 1/45 s before it reads the camera. Camera shake, the blur's stage plan and the rig's aim are
 * also tested alone, without a race.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "car_fixture.h"
#include "engine/render/render_features.h"
#include "simulation/camera/game_camera.h"
#include "simulation/camera/radial_blur.h"
#include "simulation/car/car_colliders.h"
#include "simulation/car/player_car_logic.h"
#include "simulation/car/shared_car_logic.h"
#include "toolbox/core/layers.h"

namespace dravik::testing {
namespace {

class RaceCamera : public CarTest {
 protected:
  // Leaves the camera in its Race state with the race not yet launched, so a test can still read
  // the values from before the start. Each piece is a length in metres and a turn in degrees.
  void Build(bool landscape, const std::vector<SimpleTrack::Piece>& pieces = {{1500, 0}}) {
    MakeTrack(pieces);
    car = Add(PlayerDetails::Type::LocalBot, 0);
    auto object = Object::Create("RaceCamera");
    camera = object->Add<GameCamera>();
    // The blur picks its camera by name: BlursCamera accepts "Main Camera" and refuses
    // "SceneCamera", so the nitro tests depend on this name.
    auto scene = Object::Create("Main Camera", object)->Add<Camera>();
    camera->Setup(scene, values.visualValues, landscape);
    camera->AssignCarToFollow(car);
    camera->SetState(GameCamera::State::Race);
  }
  // Rounds to whole steps: 0.75 s is 33.75 steps and runs 34. Rounding also makes Drive(1.0 / 45)
  // one step even if the product were to fall just short of 1.
  void Drive(double seconds) { Step(static_cast<int>(std::lround(seconds * 45)), 1.0 / 45); }
  // Off the line, then a second into a full tank of nitro.
  void LaunchIntoNitro() {
    Launch();
    Drive(2);
    car->GiveNitro(3);
    car->RequestNitroStart();
    Drive(1);
    // A failed ASSERT returns from this helper alone; the calling test carries on and is reported
    // as failed.
    ASSERT_TRUE(car->IsNitroing());
  }

  Ref<CarLogic> car;
  Ref<GameCamera> camera;
  // Belongs to the fixture, so it exists before Build makes a camera and can still be read after a
  // test has destroyed that camera.
  RadialBlurFeature blur;
};

TEST_F(RaceCamera, FieldOfViewFollowsTheCarsStateAndTheOrientation) {
  Build(true);
  EXPECT_EQ(camera->BaseFoV(), 60);
  // The base of 60 less 20 while the car waits on the grid; the Path state below shows the plain
  // base.
  EXPECT_EQ(camera->TargetFieldOfView(), 40) << "before the launch";
  camera->SetState(GameCamera::State::Path);
  EXPECT_EQ(camera->TargetFieldOfView(), 60);
  camera->SetState(GameCamera::State::Race);
  Launch();
  Drive(1);
  car->GiveBoost(CarLogic::BoostSource::Landing, 5, 1);
  // No step runs between the boost and this check: the target is worked out from the car's present
  // state, while the field of view applied to the scene camera needs time to reach it.
  EXPECT_EQ(camera->TargetFieldOfView(), 60 + 45) << "boosting and a landing boost";
  car->Stop();
  EXPECT_EQ(camera->TargetFieldOfView(), 50) << "after the finish";
}

TEST_F(RaceCamera, ExtrasAreCappedAndAPortraitHoodViewStaysBelow180) {
  Build(false, {{60, 0}, {300, 90}, {500, 0}});
  Launch();
  while (!(car->IsInCorner() && car->IsDrifting()) && race->RaceTime() < 20) Drive(1.0 / 45);
  // The landing boost comes on top of a corner drift, so that the extras add up to more than the
  // cap. The loop above gives up at 20 s of race time, and the assert below then reports the
  // missing drift.
  car->GiveBoost(CarLogic::BoostSource::Landing, 5, 1);
  ASSERT_TRUE(car->IsBoosting() && car->IsLandingBoost() && car->IsDrifting() && car->IsInCorner());
  EXPECT_EQ(camera->TargetFieldOfView(), 90 + 50) << "70 capped at 50";
  EXPECT_EQ(camera->TargetDistance(), GameCamera::MIN_DISTANCE);
  camera->ToggleHoodCam();
  EXPECT_EQ(camera->TargetFieldOfView(), 90 + 90);
  Drive(2);
  // The target may be 180, but a perspective projection needs the tangent of half the angle, and
  // that has no finite value at 90 degrees. The applied value is therefore held at
  // MAX_APPLIED_FOV.
  EXPECT_LE(camera->SceneCamera()->fieldOfView, GameCamera::MAX_APPLIED_FOV);
  EXPECT_GT(camera->SceneCamera()->fieldOfView, 170);
}

TEST_F(RaceCamera, NitroBlursTheViewAndTheBlurEndsAtExactlyZero) {
  Build(false);
  LaunchIntoNitro();
  EXPECT_GT(blur.BlurAmount(), 0.9f);
  // The renderer blurs the race camera's picture by that strength.
  auto scene = camera->SceneCamera();
  EXPECT_TRUE(scene->HasFeature(RenderFeatures::RADIAL_BLUR));
  EXPECT_NEAR(scene->featureSettings.GetFloat("_BlurAmount"), blur.BlurAmount(), 1e-5f);
  // In the plan's stages: one blur stage at half the screen, then the mix back into the picture.
  const FeatureStages* stages = scene->StagesOf(RenderFeatures::RADIAL_BLUR);
  // StagesOf gives a null pointer when the feature is off, so this has to hold before the stages
  // are read.
  ASSERT_TRUE(stages);
  ASSERT_EQ(stages->targets.size(), 1u);
  EXPECT_EQ(stages->targets[0].name, "_BlurTex");
  EXPECT_EQ(stages->targets[0].divisor, 2);
  ASSERT_EQ(stages->blits.size(), 2u);
  EXPECT_EQ(stages->blits[1].to, "source");
  EXPECT_EQ(stages->blits[1].pass, 1);
  blur.GetSettings().numberOfPasses = 6;  // outside the stages: a plain copy, nothing stale
  Drive(0.1);
  EXPECT_FALSE(scene->HasFeature(RenderFeatures::RADIAL_BLUR));
  EXPECT_FALSE(scene->StagesOf(RenderFeatures::RADIAL_BLUR));
  // Back to a valid count before the nitro runs out, so that the feature's absence further down is
  // due to the zero amount and not to the number of passes.
  blur.GetSettings().numberOfPasses = 1;
  EXPECT_GT(camera->SceneCamera()->fieldOfView, 90 + 15) << "+20 while burning";
  Drive(4);
  EXPECT_FALSE(car->IsNitroing());
  EXPECT_EQ(blur.BlurAmount(), 0.0f);
  EXPECT_FALSE(scene->HasFeature(RenderFeatures::RADIAL_BLUR));

  car->GiveNitro(3);
  car->RequestNitroStart();
  Drive(0.5);
  ASSERT_GT(blur.BlurAmount(), 0.5f);
  // The blur feature outlives the camera, so an amount left above 0 here would carry over to
  // whatever is drawn next.
  Object::Destroy(camera->OwnerRef());  // quitting during nitro
  Step(1, 1.0 / 45);
  EXPECT_EQ(blur.BlurAmount(), 0.0f);
}

// The lowest graphics quality switches the pass off: nitro then leaves the picture unblurred.
TEST_F(RaceCamera, AnInactiveBlurPassNeverBlursTheView) {
  Build(false);
  RadialBlurFeature::SetActive(false);
  LaunchIntoNitro();
  EXPECT_FALSE(camera->SceneCamera()->HasFeature(RenderFeatures::RADIAL_BLUR));
  // The switch is static, so turning it on again also keeps this test's setting from reaching
  // later ones.
  RadialBlurFeature::SetActive(true);
  Drive(0.1);
  EXPECT_TRUE(camera->SceneCamera()->HasFeature(RenderFeatures::RADIAL_BLUR)) << "back on at once";
}

TEST_F(RaceCamera, ChaseRigSitsBehindAndAboveTheCar) {
  Build(false);
  Launch();
  Drive(5);
  Vec3 cam = camera->SceneCamera()->Owner().Position();
  Vec3 carPos = car->Position();
  // The straight runs along +z, so a smaller z is behind the car.
  EXPECT_LT(cam.z, carPos.z - 1) << "behind";
  EXPECT_GT(cam.y, carPos.y + 0.5f) << "above";
  EXPECT_LT(glm::distance(cam, carPos), 12);
}

// The look-at target on a straight at speed, from the car: the default blends toward the lane ahead
// and trails the point it heads for; joystick mode looks along the car alone and keeps up with it.
class RaceCameraSwitches : public RaceCamera {
 protected:
  // The stored switches are set before Build, so the car and camera are created under them, and
  // they stay in place until the target has been read.
  Vec3 TargetAhead(float joystick) {
    StoredSteeringSwitches switches(joystick);
    Build(false);
    Launch();
    Drive(8);
    EXPECT_GT(FlatSpeed(car), 30);
    return car->SharedLogic()->VirtualCameraTarget()->Position() - car->Position();
  }
};

TEST_F(RaceCameraSwitches, ByDefaultTheTargetLeansToTheLaneAndTrails) {
  Vec3 ahead = TargetAhead(0);
  EXPECT_FALSE(camera->JoystickMode());
  // Joystick mode puts the heading point 120 m ahead; a target more than 10 m short of that shows
  // the trail.
  EXPECT_LT(ahead.z, 110);
  EXPECT_GT(ahead.z, 40);
}

TEST_F(RaceCameraSwitches, JoystickModeLooksAlongTheCarWithoutLag) {
  Vec3 ahead = TargetAhead(1.5f);
  EXPECT_TRUE(camera->JoystickMode());
  EXPECT_NEAR(ahead.z, 120, 1.5f) << "the heading point, with no trail";
  EXPECT_NEAR(ahead.x, 0, 0.2f) << "the car's own line, not the lane's";
}

TEST_F(RaceCamera, AFinishedCarIsWatchedGoingAwayWithTheTargetFarBehind) {
  Build(false);
  Launch();
  Drive(5);
  car->Stop();
  Drive(10);
  const CameraRig& rig = camera->Rig();
  EXPECT_EQ(rig.aimScreen, Vec2(1.2f, 0.25f));
  EXPECT_EQ(rig.damping, Vec3(0.01f));
  EXPECT_EQ(rig.screenY, 0.3f);
  EXPECT_EQ(rig.follow, car->PhysicsSphere()->OwnerRef()) << "the car as drawn (headless: its sphere)";
  Vec3 behind = car->PhysicsSphere()->Position() - car->SharedLogic()->VirtualCameraTarget()->Position();
  EXPECT_NEAR(glm::length(behind), 100, 1) << "the look-at target 100 m behind the car";
  // The length alone would allow a target 100 m away in any direction. Projected on the car's
  // heading (+x), 99 of 100 m leaves an angle of about 8 degrees at most.
  EXPECT_GT(glm::dot(behind, car->Owner().Rotation() * axis::RIGHT), 99);
}

TEST_F(RaceCamera, TheHoodViewHasItsOwnRigOverTheBonnet) {
  Build(false);
  Launch();
  Drive(3);
  camera->ToggleHoodCam();
  Drive(1);
  ASSERT_TRUE(camera->HoodRig());
  Vec3 cam = camera->SceneCamera()->Owner().Position();
  // Compared exactly, because the pose is taken over as it is, with no smoothing in between.
  EXPECT_EQ(cam, camera->HoodRig()->Position()) << "the rendering camera takes the hood rig's pose";
  Vec3 carPos = car->PhysicsSphere()->Position();
  EXPECT_NEAR(cam.y - carPos.y, 1.7f, 0.6f);
  // Only x and z count here; the height was checked on its own, as 1.1 to 2.3 m above the sphere.
  EXPECT_LT(glm::distance(Vec2(cam.x, cam.z), Vec2(carPos.x, carPos.z)), 3);
}

TEST_F(RaceCamera, LeavingTheHoodViewGivesTheCarBackToTheChaseRig) {
  Build(false);
  Launch();
  Drive(2);
  camera->ToggleHoodCam();
  Drive(1);
  camera->ToggleNormalCam();
  Drive(3);
  Vec3 cam = camera->SceneCamera()->Owner().Position();
  Vec3 carPos = car->Position();
  EXPECT_LT(cam.z, carPos.z - 1) << "behind again";
  EXPECT_LT(glm::distance(cam, carPos), 12) << "and keeping up";
}

TEST_F(RaceCamera, FarClipEasesInAndASetAtOnceStopsTheTween) {
  Build(false);
  camera->SetFarClip(10, 0);
  EXPECT_EQ(camera->FarClip(), 10);
  camera->SetFarClip(900, 1.5f);
  Drive(0.75);
  EXPECT_GT(camera->FarClip(), 10);
  // Halfway through the 1.5 s, less than 5 % of the 890 m has been covered: the far clip is still
  // below 54.5.
  EXPECT_LT(camera->FarClip(), 10 + 890 * 0.05f) << "most of the opening comes at the end";
  Drive(0.8);
  EXPECT_EQ(camera->FarClip(), 900);

  camera->SetFarClip(10, 1.5f);
  Drive(0.5);
  // A duration of 0 sets the value at once and ends the running tween, which would otherwise go on
  // to 10 within the next 1.5 s.
  camera->SetFarClip(300, 0);
  Drive(1.5);
  EXPECT_EQ(camera->FarClip(), 300) << "the stopped tween writes no more";
}

// The class-wide switches outlive a race camera and reach the next one.
class RaceCameraLayers : public RaceCamera {
 protected:
  // Both switches are static, so they are reset in the destructor, which runs even when an ASSERT
  // ends the test early.
  ~RaceCameraLayers() override {
    GameCamera::SetCameraEnabled(true);
    GameCamera::SetCameraLayerOverride(std::nullopt);
  }
};

TEST_F(RaceCameraLayers, LayerSwitchesStartFromTheCamerasOwnMaskAndReachTheNextCamera) {
  GameCamera::SetCameraLayer("Terrain", false);
  EXPECT_FALSE(GameCamera::CameraLayerOverride()) << "no camera yet: nothing to start from";

  Build(false);
  uint32_t own = camera->SceneCamera()->cullingMask;
  GameCamera::SetCameraLayer("Terrain", false);
  EXPECT_FALSE(camera->IsLayerActive("Terrain"));
  EXPECT_TRUE(camera->IsLayerActive("Road"));
  GameCamera::SetCameraLayer("Terrain", true);
  // Switching the one layer off and on again must give back the same mask, bit for bit.
  EXPECT_EQ(camera->SceneCamera()->cullingMask, own);

  GameCamera::SetCameraLayerOverride(std::vector<std::string_view>{"Road", "Car", "NoSuchLayer"});
  // The unknown name adds nothing to the mask and does not spoil the other two.
  EXPECT_EQ(camera->SceneCamera()->cullingMask, Layers::GetMask({"Road", "Car"}));
  GameCamera::SetCameraEnabled(false);
  EXPECT_FALSE(camera->SceneCamera()->Enabled());

  // A later race's camera takes both switches as it is set up.
  auto next = Object::Create("NextCamera");
  auto nextScene = Object::Create("Scene", next)->Add<Camera>();
  auto nextCamera = next->Add<GameCamera>();
  nextCamera->Setup(nextScene, values.visualValues, false);
  EXPECT_FALSE(nextScene->Enabled());
  EXPECT_EQ(nextScene->cullingMask, Layers::GetMask({"Road", "Car"}));
  GameCamera::SetCameraLayerOverride(std::nullopt);
  GameCamera::SetCameraEnabled(true);
  // The camera was set up under the override, so its own mask must have been kept aside to come
  // back here.
  EXPECT_EQ(nextScene->cullingMask, Layers::ALL) << "its own mask back";
  EXPECT_TRUE(nextScene->Enabled());
}

TEST_F(RaceCamera, SetViewAimsTheCameraAndTheRigCanBeGivenOtherTransforms) {
  Build(false);
  // The second argument is a direction, not a point to look at, and need not have unit length: (0,
  // 0, -5) gives a forward of (0, 0, -1).
  camera->SetView({1, 2, 3}, {0, 0, -5});
  Object& scene = camera->SceneCamera()->Owner();
  EXPECT_EQ(scene.Position(), Vec3(1, 2, 3));
  EXPECT_NEAR(glm::distance(scene.Forward(), Vec3(0, 0, -1)), 0, 1e-5f);
  auto post = Object::Create("Post");
  camera->SetCameraFollow({}, post);
  EXPECT_FALSE(camera->Rig().follow);
  EXPECT_EQ(camera->Rig().lookAt, post);
  EXPECT_FALSE(camera->FreeCam());
}

TEST(CameraShake, StartsOnlyWhenItCanBeSeenAndRunsItsCurveDown) {
  ShakeEffect shake;
  shake.shakeCurve = Curve::Linear(0, 0, 1, 1);
  shake.shakeAmplitude = 0.005f;
  shake.shakeDuration = 0.5f;
  shake.Apply();
  EXPECT_EQ(shake.Timer(), 0) << "too small to see";
  // The sign only turns the shake round; whether it can be seen depends on the amplitude's size.
  shake.shakeAmplitude = -2;
  shake.Apply();
  EXPECT_EQ(shake.Timer(), 0.5f);
  EXPECT_FLOAT_EQ(shake.CurrentOffset(), 0);
  shake.Tick(0.2f);
  // 0.2 of 0.5 s is 0.4 of the way, and the linear curve gives 0.4 there, so the offset is -0.8.
  EXPECT_NEAR(shake.CurrentOffset(), 0.4f * -2, 1e-5f);
  // Longer than the 0.3 s left: the timer stops at 0 and the offset stays at the curve's end
  // value, 1 * -2.
  shake.Tick(1);
  EXPECT_EQ(shake.Timer(), 0) << "never below 0";
  EXPECT_FLOAT_EQ(shake.CurrentOffset(), -2);
}

TEST(RadialBlur, PlansItsStagesAndCopiesPlainlyOutsideTheirRange) {
  RadialBlurFeature blur;
  EXPECT_EQ(RadialBlurFeature::Instance(), &blur);
  RadialBlurFeature second;
  EXPECT_EQ(RadialBlurFeature::Instance(), &blur) << "the first feature stays the instance";

  blur.GetSettings().numberOfPasses = 3;
  auto plan = blur.PlanFor({1080, 2340});
  ASSERT_EQ(plan.targets.size(), 2u);
  EXPECT_EQ(plan.targets[0].size, Vec2i(270, 585));
  // An eighth of 2340 is 292.5, and the half pixel is dropped.
  EXPECT_EQ(plan.targets[1].size, Vec2i(135, 292));
  // Three blur stages and the mix back into the picture.
  EXPECT_EQ(plan.blits.size(), 4u);
  EXPECT_EQ(plan.blits.back().materialPass, 1);

  for (int passes : {0, 6}) {
    blur.GetSettings().numberOfPasses = passes;
    plan = blur.PlanFor({1080, 2340});
    ASSERT_EQ(plan.blits.size(), 1u);
    EXPECT_EQ(plan.blits[0].materialPass, -1) << passes << " stages read no stale blur";
  }
  // With a valid count again, the single blit below can only come from the zero amount.
  blur.GetSettings().numberOfPasses = 2;
  blur.SetBlurAmount(0);
  EXPECT_EQ(blur.PlanFor({1080, 2340}).blits.size(), 1u);
  EXPECT_FALSE(RadialBlurFeature::BlursCamera("SceneCamera"));
  EXPECT_TRUE(RadialBlurFeature::BlursCamera("Main Camera"));
}

}  // namespace
}  // namespace dravik::testing

namespace dravik::testing {
namespace {

// An aim at the screen's right edge puts the look-at point on that edge at any shape of screen: the
// sideways aim is measured across the horizontal field of view, the vertical one only in a square.
TEST_F(RaceCamera, AnAimAtTheRightEdgeLandsThereInPortraitAndLandscape) {
  for (float aspect : {0.5f, 1.0f, 2.0f}) {
    auto camera = Object::Create("Camera");
    auto target = Object::Create("Target");
    target->SetPosition({0, 0, 10});
    CameraRig rig;
    rig.lookAt = target;
    rig.aimScreen = {1, 0.5f};
    // Without damping a single Solve reaches the final aim, so one call is enough to measure it.
    rig.aimDamping = {0, 0};
    rig.Solve(*camera, 60, 1.0f / 60, aspect);
    Vec3 local = glm::inverse(camera->Rotation()) * (target->Position() - camera->Position());
    // Half of the vertical 60 degrees, widened by the aspect through the tangent: 0.5 gives about
    // 16.1 degrees, 1 gives 30 and 2 gives about 49.1. Scaling the angle itself would give 15 and
    // 60.
    float halfWidth = std::atan(std::tan(30 * DEG2RAD) * aspect);
    EXPECT_GT(local.x, 0) << "aspect " << aspect;
    EXPECT_NEAR(std::atan2(local.x, local.z), halfWidth, 1e-3f) << "aspect " << aspect;
    Object::Destroy(camera);
    Object::Destroy(target);
  }
}

}  // namespace
}  // namespace dravik::testing
