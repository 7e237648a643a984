#include <gtest/gtest.h>

#include "support/physics_fixture.h"

namespace dravik::testing {
namespace {

using PhysicsQueries = PhysicsTest;

TEST_F(PhysicsQueries, RaysSortByDistanceSkipTriggersAndHonourMasks) {
  auto near = Box({5, 0, 0}, Vec3(1), false, "Near");
  Box({10, 0, 0}, Vec3(1), true, "Sensor");
  auto far = Box({15, 0, 0}, Vec3(1), false, "Far");
  Box({20, 0, 0}, Vec3(1), false, "Hidden")->SetLayer(3);
  Steps(1);

  auto names = [](const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.collider->Owner().Name());
    return out;
  };
  using Names = std::vector<std::string>;
  uint32_t notThree = Layers::ALL & ~Layers::Bit(3);
  EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, notThree)), (Names{"Near", "Far"}));
  EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, Layers::ALL, 10, true)),
            (Names{"Near", "Sensor", "Far", "Hidden"}));
  EXPECT_EQ(names(Physics::RaycastAll({30, 0, 0}, {-1, 0, 0}, 100, Layers::ALL, 2)), (Names{"Hidden", "Far"}));
  EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 12)), (Names{"Near"}));

  auto hit = Physics::Raycast({0, 0, 0}, {2, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->OwnerRef(), near);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {1, 0, 0}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3(0)));

  auto cast = Physics::SphereCast({0, 0, 0}, 0.25f, {1, 0, 0});
  ASSERT_TRUE(cast);
  EXPECT_NEAR(cast->distance, 4.25f, 1e-2f);

  auto overlaps = Physics::OverlapSphere({12.5f, 0, 0}, 2.6f);
  ASSERT_EQ(overlaps.size(), 1u);
  EXPECT_EQ(overlaps[0]->OwnerRef(), far);
  EXPECT_EQ(Physics::OverlapSphere({12.5f, 0, 0}, 2.6f, Layers::ALL, true).size(), 2u);
}

TEST_F(PhysicsQueries, RayOnAMeshReportsSecondTextureCoordinates) {
  auto ground = Object::Create("Ground");
  ground->SetPosition({100, 0, 0});
  ground->Add<MeshCollider>()->SetMesh(HillyMesh(4, 10));  // 40 m square; uv2 runs 0..1 across it
  auto hit = Physics::Raycast({100 - 10, 50, 10}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_GE(hit->triangleIndex, 0);
  EXPECT_NEAR(hit->uv2.x, 0.25f, 1e-3f);
  EXPECT_NEAR(hit->uv2.y, 0.75f, 1e-3f);
  EXPECT_NEAR(hit->point.y, HillHeight(-10, 10), 0.5f);

  MeshShape bad;
  bad.vertices = {Vec3(0), Vec3(1)};
  bad.indices = {0, 1, 2};
  EXPECT_THROW(ground->Get<MeshCollider>()->SetMesh(bad), EngineError);
}

TEST_F(PhysicsQueries, LayerMatrixFiltersAndLayersChangeAtRunTime) {
  Box({0, -0.5f, 0}, {20, 1, 20}, false, "Ground");
  auto ball = Ball({0, 2, 0});
  ball->Owner().SetLayer(5);
  Physics::SetLayerCollision(5, 0, false);
  EXPECT_FALSE(Physics::LayersCollide(0, 5));
  EXPECT_TRUE(Physics::LayersCollide(5, 5));
  Steps(45);
  EXPECT_LT(ball->Position().y, -1);  // fell through the ground

  ball->SetPosition({0, 2, 0});
  ball->SetVelocity(Vec3(0));
  ball->Owner().SetLayer(6);  // a prop changing layer
  Steps(45);
  EXPECT_NEAR(ball->Position().y, 0.5f, 0.05f);

  Physics::SetLayerCollision(6, 0, false);
  Steps(45);
  EXPECT_LT(ball->Position().y, -1);
  EXPECT_THROW(Physics::SetLayerCollision(32, 0, true), EngineError);
}

}  // namespace
}  // namespace dravik::testing
