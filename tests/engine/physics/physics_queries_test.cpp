/*
 * Checks rays, sphere casts and overlaps against boxes and meshes whose places are known, so the
 * expected distances can be worked out by hand. Where that is impractical, on a twisted strip, two
 * queries that must agree are compared with each other. The last test turns to the layer matrix,
 * which decides which bodies collide at all, and lets a ball fall through the ground or rest on it
 * as its layer and the matrix change.
 */
#include <gtest/gtest.h>

#include "support/physics_fixture.h"

namespace dravik::testing {
namespace {

using PhysicsQueries = PhysicsTest;

TEST_F(PhysicsQueries, RaysSortByDistanceSkipTriggersAndHonourMasks) {
  // Boxes are given by centre and full size, so Near spans x 4.5 to 5.5 and Far 14.5 to 15.5.
  auto near = Box({5, 0, 0}, Vec3(1), false, "Near");
  Box({10, 0, 0}, Vec3(1), true, "Sensor");
  auto far = Box({15, 0, 0}, Vec3(1), false, "Far");
  Box({20, 0, 0}, Vec3(1), false, "Hidden")->SetLayer(3);
  Steps(1);

  auto names = [](const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.collider->Owner().Name());
    return out;
  };
  using Names = std::vector<std::string>;
  uint32_t notThree = Layers::ALL & ~Layers::Bit(3);
  EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, notThree)), (Names{"Near", "Far"}));
  EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, Layers::ALL, 10, true)),
            (Names{"Near", "Sensor", "Far", "Hidden"}));
  // Cast backwards from x 30 with room for two hits: the two nearest to the origin are kept,
  // Hidden at 9.5 m and Far at 14.5 m.
  EXPECT_EQ(names(Physics::RaycastAll({30, 0, 0}, {-1, 0, 0}, 100, Layers::ALL, 2)), (Names{"Hidden", "Far"}));
  // Far begins at 14.5, beyond the reach of 12; Sensor is within reach but is a trigger.
  EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 12)), (Names{"Near"}));

  // The direction has length 2, yet the distance comes back in metres: its length must not scale
  // the result.
  auto hit = Physics::Raycast({0, 0, 0}, {2, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->OwnerRef(), near);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {1, 0, 0}));
  // A zero direction finds nothing.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3(0)));

  auto cast = Physics::SphereCast({0, 0, 0}, 0.25f, {1, 0, 0});
  ASSERT_TRUE(cast);
  // The sphere's centre stops one radius before the face: 4.5 - 0.25.
  EXPECT_NEAR(cast->distance, 4.25f, 1e-2f);

  // The sphere covers x 9.9 to 15.1. It reaches into Far and into Sensor, which ends at 10.5 and
  // counts only when triggers are asked for.
  auto overlaps = Physics::OverlapSphere({12.5f, 0, 0}, 2.6f);
  ASSERT_EQ(overlaps.size(), 1u);
  EXPECT_EQ(overlaps[0]->OwnerRef(), far);
  EXPECT_EQ(Physics::OverlapSphere({12.5f, 0, 0}, 2.6f, Layers::ALL, true).size(), 2u);
}

TEST_F(PhysicsQueries, RayOnAMeshReportsSecondTextureCoordinates) {
  auto ground = Object::Create("Ground");
  ground->SetPosition({100, 0, 0});
  ground->Add<MeshCollider>()->SetMesh(HillyMesh(4, 10));  // 40 m square; uv2 runs 0..1 across it
  // Local x is -10 and z is 10 on a square from -20 to 20, so uv2 is 10/40 and 30/40. No step has
  // run since the mesh was set; the ray must find it anyway.
  auto hit = Physics::Raycast({100 - 10, 50, 10}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_GE(hit->triangleIndex, 0);
  EXPECT_NEAR(hit->uv2.x, 0.25f, 1e-3f);
  EXPECT_NEAR(hit->uv2.y, 0.75f, 1e-3f);
  EXPECT_NEAR(hit->point.y, HillHeight(-10, 10), 0.5f);

  MeshShape bad;
  bad.vertices = {Vec3(0), Vec3(1)};
  // Index 2 points past the two vertices, so the mesh must be refused.
  bad.indices = {0, 1, 2};
  EXPECT_THROW(ground->Get<MeshCollider>()->SetMesh(bad), EngineError);
}

// A strip like the road's collider: 18 m wide, cross-sections a metre apart, each pair of triangles
// spanning the whole width, laid along a diagonal with a bank and a rise, so that every triangle's
// bounds cover metres of strip beside it.
MeshShape DiagonalStrip(int sections) {
  MeshShape mesh;
  Vec3 along = Normalize(Vec3{1, 0.08f, 1}), across = Normalize(Vec3{1, 0.15f, -1});
  for (int k = 0; k <= sections; ++k) {
    Vec3 centre = along * static_cast<float>(k) + Vec3{0, 0.3f * std::sin(k * 0.2f), 0};
    Vec3 bank = across * 9.0f + Vec3{0, 0.02f * k, 0};
    // Each section adds its left edge, then its right, so even indices are left and odd ones
    // right.
    mesh.vertices.push_back(centre - bank);
    mesh.vertices.push_back(centre + bank);
  }
  // Each pass joins a section to the next with two triangles sharing the diagonal from v to v + 3,
  // both wound to face up. The bound stops at the last pair: 60 sections give 122 vertices and 120
  // triangles.
  for (uint32_t v = 0; v + 3 < mesh.vertices.size(); v += 2)
    mesh.indices.insert(mesh.indices.end(), {v, v + 3, v + 1, v, v + 2, v + 3});
  return mesh;
}

// The nearest hit on a mesh is found by a path of its own; the list of hits takes the solver's.
TEST_F(PhysicsQueries, NearestHitOnAMeshAgreesWithTheListOfHits) {
  auto strip = Object::Create("Strip");
  // Moved and turned, so that hits must be carried correctly between the mesh's space and the
  // world.
  strip->SetPositionAndRotation({3, 1, -2}, AngleAxis(10, axis::UP));
  strip->Add<MeshCollider>()->SetMesh(DiagonalStrip(60));
  Steps(1);
  int hits = 0;
  for (float a = 2; a < 40; a += 1.7f)
    for (float b = -8; b < 8; b += 1.3f)
      for (float dy : {-1.0f, 1.0f}) {
        // Straight down from above and up from below (the face turned away), and slanted.
        Vec3 target = strip->TransformPoint(Normalize(Vec3{1, 0.08f, 1}) * a + Normalize(Vec3{1, 0.15f, -1}) * b);
        Vec3 origin = target + Vec3{0.3f * b, 2.0f * dy, 0.2f * a - 4};
        Vec3 direction = target - origin;
        // The target ignores the strip's wave and bank, so the surface may lie a little beyond it.
        // A reach of 10 m lets the ray run on past the target.
        auto nearest = Physics::Raycast(origin, direction, 10);
        auto all = Physics::RaycastAll(origin, direction, 10, Layers::ALL, 3);
        ASSERT_EQ(nearest.has_value(), !all.empty()) << a << ", " << b;
        if (!nearest) continue;
        ++hits;
        // Exact equality, with no tolerance: both paths must give the very same numbers.
        EXPECT_EQ(nearest->point, all[0].point);
        EXPECT_EQ(nearest->normal, all[0].normal);
        EXPECT_EQ(nearest->distance, all[0].distance);
        EXPECT_EQ(nearest->triangleIndex, all[0].triangleIndex);
        EXPECT_GT(glm::dot(nearest->normal, -direction), 0) << "the normal faces the ray's origin";
      }
  // Of 598 rays more than half must hit, or the comparisons above would prove little.
  EXPECT_GT(hits, 300);
  // Short rays that stop above the strip find nothing.
  Vec3 onStrip = strip->TransformPoint(Normalize(Vec3{1, 0.08f, 1}) * 20.0f);
  // The wave puts the surface about 0.23 m below this point, so the drop is about 3.23 m: 2.5
  // falls short and 3.5 reaches.
  EXPECT_FALSE(Physics::Raycast(onStrip + Vec3{0, 3, 0}, -axis::UP, 2.5f));
  EXPECT_TRUE(Physics::Raycast(onStrip + Vec3{0, 3, 0}, -axis::UP, 3.5f));
}

TEST_F(PhysicsQueries, LayerMatrixFiltersAndLayersChangeAtRunTime) {
  Box({0, -0.5f, 0}, {20, 1, 20}, false, "Ground");
  auto ball = Ball({0, 2, 0});
  ball->Owner().SetLayer(5);
  Physics::SetLayerCollision(5, 0, false);
  // Set as 5 and 0, asked as 0 and 5: a pair has no order.
  EXPECT_FALSE(Physics::LayersCollide(0, 5));
  EXPECT_TRUE(Physics::LayersCollide(5, 5));
  Steps(45);
  EXPECT_LT(ball->Position().y, -1);  // fell through the ground

  ball->SetPosition({0, 2, 0});
  ball->SetVelocity(Vec3(0));
  // Only the pair 5 and 0 is switched off, so on layer 6 the ball lands and rests with its centre
  // 0.5 above the ground.
  ball->Owner().SetLayer(6);  // a prop changing layer
  Steps(45);
  EXPECT_NEAR(ball->Position().y, 0.5f, 0.05f);

  // Switched off while the ball lies on the ground: a contact already made must let go as well.
  Physics::SetLayerCollision(6, 0, false);
  Steps(45);
  EXPECT_LT(ball->Position().y, -1);
  // Layers run from 0 to 31.
  EXPECT_THROW(Physics::SetLayerCollision(32, 0, true), EngineError);
}

}  // namespace
}  // namespace dravik::testing
