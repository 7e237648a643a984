#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "simulation/car/car_colliders.h"
#include "toolbox/core/layers.h"
#include "car_fixture.h"

namespace dravik::testing {
namespace {

class CarContacts : public CarTest {
 protected:
  // A wall across the road `metres` ahead.
  void Wall(float metres) {
    auto o = Object::Create("Wall");
    o->SetLayer(Layers::LayerObstacles());
    o->SetPosition({0, 1, metres});
    o->Add<BoxCollider>()->SetSize({40, 6, 2});
  }
  int HitsDrivingInto(PlayerDetails::Type type) {
    MakeTrack({{600, 0}});
    Wall(120);
    auto car = Add(type, 0);
    Launch();
    Step(45 * 6, 1.0 / 45);
    EXPECT_LT(car->Position().z, 120) << "the wall holds the car";
    return race->ObstacleHits();
  }
};

// Only the local player feels a hard hit; the race's feedback answers it.
TEST_F(CarContacts, AHardHitReachesTheRaceForTheLocalPlayerOnly) {
  EXPECT_GT(HitsDrivingInto(PlayerDetails::Type::LocalPlayer), 0);
  EXPECT_EQ(HitsDrivingInto(PlayerDetails::Type::LocalBot), 0);
}

// In a step where cars touch, a remote car's sphere is moved twice: by its blend toward the owner's
// state and by the push its hull took. Both moves take effect; a teleport drops what was asked.
TEST_F(CarContacts, TheMovesAskedOfASphereInOneStepAddUp) {
  auto o = Object::Create("Sphere");
  auto sphere = o->Add<CarColliderSphere>();
  sphere->Build(0.5f, 0);
  sphere->Body()->SetUseGravity(false);
  sphere->SetPosition({0, 10, 0});
  sphere->MoveBy({0.25f, 0, 0});   // the blend
  sphere->MoveBy({0, 0, -0.5f});   // the hull's push
  EXPECT_EQ(sphere->Position(), Vec3(0, 10, 0)) << "at the next step";
  Step(1, 1.0 / 45);
  EXPECT_NEAR(Magnitude(sphere->Position() - Vec3(0.25f, 10, -0.5f)), 0, 1e-4f);

  sphere->MoveBy({1, 0, 0});
  sphere->SetPosition({5, 10, 5});
  Step(1, 1.0 / 45);
  EXPECT_NEAR(Magnitude(sphere->Position() - Vec3(5, 10, 5)), 0, 1e-4f);
}

}  // namespace
}  // namespace dravik::testing
