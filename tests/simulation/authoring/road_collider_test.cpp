#include "simulation/authoring/road_collider.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "support/world_fixture.h"

namespace dravik::testing {
namespace {

class RoadCollider : public WorldTest {
 protected:
  RoadCollider() : physics(world) {}
  PhysicsWorld physics;
};

TEST_F(RoadCollider, ANewStripIsOneMetreWideAndSolidAndASecondBuildReplacesIt) {
  auto o = Object::Create("Ramp");
  o->SetPosition({10, 2, 0});
  auto ramp = o->Add<ParametricRoadCollider>();
  ASSERT_TRUE(ramp->Tessellate());
  auto first = ramp->ColliderRoot();
  ASSERT_TRUE(first);
  const MeshShape& mesh = first->Get<MeshCollider>()->Mesh();
  ASSERT_GE(mesh.vertices.size(), 4u);
  EXPECT_NEAR(Magnitude(mesh.vertices[0] - mesh.vertices[1]), 1, 1e-4f);
  EXPECT_NEAR(mesh.vertices[0].y, 0, 1e-5f);  // local to the ramp's object

  Step(2);
  auto hit = Physics::Raycast({12.5f, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 2, 1e-3f);
  EXPECT_GT(hit->normal.y, 0.99f);

  ASSERT_TRUE(ramp->Tessellate());
  EXPECT_EQ(o->ChildCount(), 1u);
  EXPECT_NE(ramp->ColliderRoot(), first);
}

}  // namespace
}  // namespace dravik::testing
