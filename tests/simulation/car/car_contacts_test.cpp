#include <gtest/gtest.h>

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "simulation/car/car_colliders.h"
#include "simulation/car/car_view.h"
#include "simulation/car/shared_car_logic.h"
#include "engine/physics/rigidbody.h"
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

// A view that shows sparks, drawn where the sphere is.
class SparkView final : public QuietCarView {
 public:
  Ref<ParticleSystem> BuildSparks(Ref<Object> parent) override {
    auto sparks = Object::Create("Sparks", parent)->Add<ParticleSystem>();
    sparks->playOnAwake = false;
    return sparks;
  }
};

// Two cars scraping: the body lends one of its four sparks to the contact, plays it at the contact's
// top while it moves faster than 10 m/s, and takes it back when the contact ends.
TEST_F(CarContacts, AScrapeAboveTenMetresASecondThrowsSparksFromThePool) {
  MakeTrack({{800, 0}});
  Ref<CarLogic> cars[] = {Add(PlayerDetails::Type::LocalBot, 0), Add(PlayerDetails::Type::LocalBot, 1)};
  for (auto& car : cars) car->SharedLogic()->SetView(Ref<CarView>(Object::Create("View")->Add<SparkView>().Get()));
  auto body = cars[0]->SharedLogic()->ColliderBody();
  const std::string other = cars[1]->SharedLogic()->ColliderBody()->Owner().Name();
  Launch();
  Step(45 * 3, 1.0 / 45);
  ASSERT_GT(FlatSpeed(cars[0]), 10);
  EXPECT_EQ(body->FreeSparks(), CarColliderBody::SPARK_COUNT);
  auto side = [&](float metres) {
    auto sphere = cars[1]->PhysicsSphere();
    sphere->SetPosition(cars[0]->PhysicsSphere()->Position() + Vec3(metres, 0, 0));
    sphere->SetVelocity(cars[0]->PhysicsSphere()->Velocity());
  };
  for (int i = 0; i < 3; ++i) {
    side(1.4f);
    Step(1, 1.0 / 45);
  }
  ASSERT_TRUE(body->IsColliding());
  auto sparks = body->SparksOf(other);
  ASSERT_TRUE(sparks);
  EXPECT_EQ(body->FreeSparks(), CarColliderBody::SPARK_COUNT - 1);
  EXPECT_TRUE(sparks->IsPlaying());
  Vec3 between = (cars[0]->PhysicsSphere()->Position() + cars[1]->PhysicsSphere()->Position()) * 0.5f;
  EXPECT_LT(glm::distance(Vec2(sparks->Owner().Position().x, sparks->Owner().Position().z), Vec2(between.x, between.z)), 3);

  side(30);
  Step(3, 1.0 / 45);
  EXPECT_FALSE(body->IsColliding());
  EXPECT_EQ(body->FreeSparks(), CarColliderBody::SPARK_COUNT);
  EXPECT_FALSE(sparks->IsPlaying());

  // The other car destroyed mid-contact: its exit names no collider, yet the contact ends and the
  // spark comes back, so a new car under the same name finds the pool whole.
  for (int i = 0; i < 3; ++i) {
    side(1.4f);
    Step(1, 1.0 / 45);
  }
  ASSERT_TRUE(body->IsColliding());
  sparks = body->SparksOf(other);
  ASSERT_TRUE(sparks && sparks->IsPlaying());
  Object::Destroy(Ref<Object>(&cars[1]->SharedLogic()->Owner()));
  Step(2, 1.0 / 45);
  EXPECT_FALSE(body->IsColliding());
  EXPECT_EQ(body->FreeSparks(), CarColliderBody::SPARK_COUNT);
  EXPECT_FALSE(sparks->IsPlaying());
  EXPECT_FALSE(sparks->Owner().ActiveSelf());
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
