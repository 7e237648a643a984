#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/physics/collider.h"
#include "simulation/car/car_colliders.h"
#include "simulation/car/car_sound_readings.h"
#include "simulation/car/car_view.h"
#include "simulation/car/remote_car_logic.h"
#include "simulation/car/shared_car_logic.h"
#include "car_fixture.h"

namespace dravik::testing {
namespace {

// A visual with a chassis the test turns and a small outline (+z forward, as rigs are).
class FakeView final : public Component, public CarView {
 public:
  void SetUpdateData(const VisualizationPacket& packet) override {
    ++packets;
    last = packet;
  }
  void OnLand(float) override {}
  void ResetVisualization() override {}
  int WheelCount() const override { return 4; }
  Ref<Object> RigTransform() const override { return rig; }
  std::vector<Vec3> ColliderPoints() const override { return outline; }

  Ref<Object> rig;
  std::vector<Vec3> outline;
  int packets = 0;
  VisualizationPacket last;
};

class CarViewTest : public CarTest {};

TEST_F(CarViewTest, TheHullTakesTheViewsOutlineAndChassisTurnAndTheBoxWithoutOne) {
  MakeTrack({{600, 0}});
  auto car = Add(PlayerDetails::Type::LocalBot, 0);
  auto shared = car->SharedLogic();
  auto body = shared->ColliderBody();
  const auto box = body->Hull()->Points();
  Launch();
  Step(45, 1.0 / 45);
  // Headless: the body turns with the car's heading (+x of the logic).
  EXPECT_LT(Angle(body->Owner().Rotation() * axis::RIGHT, car->Owner().Rotation() * axis::RIGHT), 1.0f);

  auto viewObject = Object::Create("View");
  auto view = viewObject->Add<FakeView>();
  view->rig = Object::Create("Chassis", viewObject);
  view->rig->SetRotation(Euler(-10, 30, 0));  // nose up, turned right
  for (float x : {-0.5f, 0.5f})
    for (float y : {0.0f, 1.0f})
      for (float z : {-1.5f, 2.0f}) view->outline.push_back({x, y, z});  // longer to the front
  shared->SetView(Ref<CarView>(view.Get()));
  Step(2, 1.0 / 45);
  EXPECT_GT(view->packets, 0);
  // The chassis' forward (+z) is the body's heading (+x), tilt included.
  Vec3 rigForward = view->rig->Rotation() * axis::FORWARD;
  EXPECT_LT(Angle(body->Owner().Rotation() * axis::RIGHT, rigForward), 0.5f);
  // The outline, carried into the body's frame: the front reaches 2 m along +x, one radius lower.
  const auto& points = body->Hull()->Points();
  ASSERT_EQ(points.size(), view->outline.size());
  float front = -100, bottom = 100;
  for (Vec3 p : points) {
    front = std::max(front, p.x);
    bottom = std::min(bottom, p.y);
  }
  EXPECT_NEAR(front, 2.0f, 1e-4f);
  EXPECT_NEAR(bottom, -car->ColliderRadius(), 1e-4f);

  // An outline too small for a solid keeps the template box.
  view->outline.resize(3);
  shared->SetView({});
  Step(1, 1.0 / 45);
  shared->SetView(Ref<CarView>(view.Get()));
  Step(1, 1.0 / 45);
  EXPECT_EQ(body->Hull()->Points().size(), box.size());
}

// A view that tells the test when it is given a packet.
class WatchedView final : public QuietCarView {
 public:
  void SetUpdateData(const VisualizationPacket&) override {
    if (onPacket) onPacket();
  }
  std::function<void()> onPacket;
};

// A remote car is drawn as its own step left it, and the blend toward its owner's line follows; on
// the results screen its step draws it no more.
TEST_F(CarViewTest, ARemoteCarIsDrawnBeforeItsBlendAndNotOnTheResultsScreen) {
  MakeTrack({{900, 0}});
  auto car = Ref<RemoteCarLogic>(dynamic_cast<RemoteCarLogic*>(Add(PlayerDetails::Type::RemotePlayer, 0).Get()));
  ASSERT_TRUE(car);
  auto view = Object::Create("View")->Add<WatchedView>();
  std::vector<Vec3> seen;  // the offset still to blend in, as each packet is drawn
  view->onPacket = [&] { seen.push_back(car->PositionOffset()); };
  car->SharedLogic()->SetView(Ref<CarView>(view.Get()));
  Launch();
  Step(45, 1.0 / 45);
  VisualizationPacket owner = car->GenerateCurrentUpdateData();
  owner.common.physicsPosition.x += 4;  // the owner 4 m aside: blended in, not snapped
  car->UpdateFromRemotePacket(owner, static_cast<float>(Time::Realtime()));
  Vec3 offset = car->PositionOffset();
  ASSERT_GT(offset.x, 3.5f);
  seen.clear();
  Step(1, 1.0 / 45);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], offset) << "drawn before this step's blend";
  EXPECT_NEAR(car->PositionOffset().x, offset.x * (1 - RemoteCarLogic::OFFSET_CORRECTION_STEP), 1e-4f);
  car->OnMadeStaticDisplay();
  seen.clear();
  Step(3, 1.0 / 45);
  EXPECT_TRUE(seen.empty()) << "the results screen's display draws it";
  EXPECT_NEAR(car->PositionOffset().x, offset.x * (1 - RemoteCarLogic::OFFSET_CORRECTION_STEP), 1e-4f)
      << "and nothing blends";
}

// The car sounds are fed from the view's latest packet in one call.
TEST_F(CarViewTest, SoundReadingsComeFromTheLatestPacketAndTheSphereSensor) {
  MakeTrack({{900, 0}});
  auto car = Add(PlayerDetails::Type::LocalBot, 0);
  auto view = Object::Create("View")->Add<FakeView>();
  car->SharedLogic()->SetView(Ref<CarView>(view.Get()));
  Launch();
  Step(90, 1.0 / 45);
  car->GiveNitro(3);
  car->RequestNitroStart();
  Step(10, 1.0 / 45);
  ASSERT_TRUE(car->IsNitroing());
  CarSoundReadings r = SoundReadingsOf(view->last, *car->SharedLogic());
  EXPECT_NEAR(r.currentSpeed, Magnitude(car->Velocity()), 0.6f) << "taken before this step's physics";
  EXPECT_GT(r.currentSpeed, 20);
  EXPECT_TRUE(r.boostOrNitroEngaged);
  EXPECT_EQ(r.currentSurfaceMaterial, MaterialType::Undefined) << "no track properties, no volume";
  EXPECT_FALSE(r.cornerDrifting);
  VisualizationPacket drifting = view->last;
  drifting.common.boostEngaged = drifting.common.nitroEngaged = false;
  drifting.local.cornerDrifting = true;
  drifting.ghost.rotationDelta = 1.5f;
  r = SoundReadingsOf(drifting, MaterialType::Mud);
  EXPECT_FALSE(r.boostOrNitroEngaged);
  EXPECT_TRUE(r.cornerDrifting);
  EXPECT_EQ(r.rotationDelta, 1.5f);
  EXPECT_EQ(r.currentSurfaceMaterial, MaterialType::Mud);
}

}  // namespace
}  // namespace dravik::testing
