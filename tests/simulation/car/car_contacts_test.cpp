#include <gtest/gtest.h>

#include "engine/physics/collider.h"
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

}  // namespace
}  // namespace dravik::testing
