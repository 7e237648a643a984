#include "simulation/camera/auxiliary_cameras.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(UICamera::Instance(), ui);
  ui->SetFollowOtherCamera(main);
  Step(1);
  EXPECT_EQ(uiCamera->cullingMask, 0x3u);
  EXPECT_EQ(uiCamera->fieldOfView, 75);
  EXPECT_EQ(uiCamera->Owner().Position(), Vec3(1, 2, 3));
  ui->SetFollowOtherCamera({});
  Step(1);
  EXPECT_EQ(uiCamera->cullingMask, 0x10u);
  Object::Destroy(second->OwnerRef());
  Step(1);
  EXPECT_EQ(UICamera::Instance(), ui);
}

TEST_F(AuxiliaryCameras, ClipPlanesAreSetOnceAMainCameraAppears) {
  auto controller = Object::Create("Clip")->Add<CameraDrawDistanceController>();
  controller->farDistance = 1500;
  StepSeconds(0.35);
  auto main = Object::Create("Main")->Add<Camera>();
  StepSeconds(0.1);
  EXPECT_EQ(main->farClip, 1500);
  EXPECT_NEAR(main->nearClip, 0.1f, 1e-6f);
}

}  // namespace
}  // namespace dravik::testing
