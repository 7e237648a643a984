/*
 * Checks the cameras around the main race view: a follower that eases to its target, an interface
 * camera that copies or overlays another camera, and a controller that sets clip planes. Each test
 * builds its objects in the fixture's world, changes settings and then steps, because the
 * components act during frames rather than at the moment of the call.
 */
#include "simulation/camera/auxiliary_cameras.h"

#include <gtest/gtest.h>

#include "simulation/input/race_controls.h"
#include "support/world_fixture.h"

namespace dravik::testing {
namespace {

using AuxiliaryCameras = WorldTest;

TEST_F(AuxiliaryCameras, FollowerSettlesAtTheTargetPlusItsOffset) {
  auto target = Object::Create("Target");
  target->SetPosition({10, 0, 5});
  target->SetRotation(AngleAxis(90, axis::UP));
  auto follower = Object::Create("Follower")->Add<SmoothFollow>();
  follower->target = target;
  follower->offset = {0, 2, -3};
  StepSeconds(5);
  // The offset is added along the world's axes, although the target is turned by 90 degrees: (10,
  // 0, 5) plus (0, 2, -3) is (10, 2, 2). Turned with the target it would end at (7, 2, 5).
  EXPECT_NEAR(glm::distance(follower->Owner().Position(), Vec3(10, 2, 2)), 0, 0.01f);
  EXPECT_LT(Angle(follower->Owner().Rotation(), target->Rotation()), 0.5f);
}

TEST_F(AuxiliaryCameras, InterfaceCameraMirrorsAnotherAndRestoresItsMask) {
  auto ui = Object::Create("UI")->Add<UICamera>();
  auto uiCamera = Object::Create("Cam", ui->OwnerRef())->Add<Camera>();
  uiCamera->cullingMask = 0x10;
  auto second = Object::Create("UI2")->Add<UICamera>();
  auto main = Object::Create("Main")->Add<Camera>();
  main->cullingMask = 0x3;
  main->fieldOfView = 75;
  main->Owner().SetPosition({1, 2, 3});
  Step(1);
  // The first interface camera stays the instance; the second one created does not replace it, nor
  // does destroying that second one clear it.
  EXPECT_EQ(UICamera::Instance(), ui);
  ui->SetFollowOtherCamera(main);
  Step(1);
  EXPECT_EQ(uiCamera->cullingMask, 0x3u);
  EXPECT_EQ(uiCamera->fieldOfView, 75);
  EXPECT_EQ(uiCamera->Owner().Position(), Vec3(1, 2, 3));
  ui->SetFollowOtherCamera({});
  Step(1);
  // Following had overwritten the mask with 0x3, so the 0x10 can only come back if it was
  // remembered when following began.
  EXPECT_EQ(uiCamera->cullingMask, 0x10u);
  Object::Destroy(second->OwnerRef());
  Step(1);
  EXPECT_EQ(UICamera::Instance(), ui);
}

// The race's interface camera: it waits for the racers, then keeps to the race camera's view with its
// own layers, and goes dark with it.
TEST_F(AuxiliaryCameras, AnOverlayKeepsToTheRaceCamerasViewWithItsOwnLayersOnceTheRacersHaveLoaded) {
  auto loaded = std::make_shared<bool>(false);
  RaceControls::PlugRaceLoaded([loaded] { return *loaded; });
  struct Unplug {
    // A destructor does the unplugging because a failed ASSERT leaves the test early, and the hook
    // would otherwise still be plugged in when later tests run.
    ~Unplug() { RaceControls::PlugRaceLoaded(nullptr); }
  } unplug;
  auto race = Object::Create("Race")->Add<Camera>();
  race->fieldOfView = 95;
  race->farClip = 900;
  race->Owner().SetPosition({4, 5, 6});
  race->Owner().SetRotation(AngleAxis(30, axis::UP));
  auto ui = Object::Create("UI")->Add<UICamera>();
  auto overlay = Object::Create("Cam", ui->OwnerRef())->Add<Camera>();
  overlay->cullingMask = 0x1000;
  // Starts disabled, so finding it enabled later shows that the overlay switched it on.
  overlay->SetEnabled(false);
  ui->SetOverlayOf(race);
  Step(2);
  EXPECT_FALSE(ui->GetCamera()) << "the racers are still loading";
  *loaded = true;
  Step(2);
  ASSERT_EQ(ui->GetCamera(), overlay);
  EXPECT_TRUE(overlay->Enabled());
  EXPECT_EQ(overlay->Owner().Position(), Vec3(4, 5, 6));
  EXPECT_LT(Angle(overlay->Owner().Rotation(), race->Owner().Rotation()), 0.01f);
  EXPECT_EQ(overlay->fieldOfView, 95);
  EXPECT_EQ(overlay->farClip, 900);
  EXPECT_EQ(overlay->cullingMask, 0x1000u);
  race->Owner().SetActive(false);
  Step(1);
  EXPECT_FALSE(overlay->Enabled());
}

TEST_F(AuxiliaryCameras, ClipPlanesAreSetOnceAMainCameraAppears) {
  auto controller = Object::Create("Clip")->Add<CameraDrawDistanceController>();
  controller->farDistance = 1500;
  // Time passes with no main camera present, so the controller has to keep looking instead of
  // giving up after its first try.
  StepSeconds(0.35);
  auto main = Object::Create("Main")->Add<Camera>();
  StepSeconds(0.1);
  EXPECT_EQ(main->farClip, 1500);
  EXPECT_NEAR(main->nearClip, 0.1f, 1e-6f);
}

TEST_F(AuxiliaryCameras, ClipPlanesGoToTheCameraGivenRatherThanTheMainOne) {
  auto main = Object::Create("Main")->Add<Camera>();
  auto race = Object::Create("Race")->Add<Camera>();
  race->depth = 3;
  auto controller = Object::Create("Clip")->Add<CameraDrawDistanceController>();
  controller->target = race;
  controller->farDistance = 900;
  controller->nearDistance = 0.3f;
  StepSeconds(0.15);
  EXPECT_EQ(race->farClip, 900);
  EXPECT_NEAR(race->nearClip, 0.3f, 1e-6f);
  EXPECT_EQ(main->farClip, 1000) << "the main camera is left alone";
}

}  // namespace
}  // namespace dravik::testing
