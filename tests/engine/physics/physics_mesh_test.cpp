#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/native.h"
#include "support/physics_fixture.h"

namespace dravik::testing {
namespace {

// The nearest point of a triangle the plain way: the foot on the plane when it falls inside,
// else the nearest of the three edges.
float ReferenceSquaredDistance(const btVector3& p, const btVector3* t) {
  auto segment = [&](const btVector3& a, const btVector3& b) {
    btVector3 d = b - a;
    btScalar s = d.length2() > 0 ? std::clamp((p - a).dot(d) / d.length2(), btScalar(0), btScalar(1)) : 0;
    return (p - (a + d * s)).length2();
  };
  float best = std::min(segment(t[0], t[1]), std::min(segment(t[1], t[2]), segment(t[2], t[0])));
  btVector3 n = (t[1] - t[0]).cross(t[2] - t[0]);
  if (n.length2() > 0) {
    n.normalize();
    btScalar height = (p - t[0]).dot(n);
    btVector3 foot = p - n * height;
    bool inside = true;
    for (int i = 0; i < 3; ++i) inside &= (t[(i + 1) % 3] - t[i]).cross(foot - t[i]).dot(n) >= 0;
    if (inside) best = std::min(best, height * height);
  }
  return best;
}

// Every region of a triangle's plane (corners, edges, face, both sides), a needle and a triangle with
// no area: the distance agrees with the plain way.
TEST(TriangleDistance, AgreesWithTheNearestOfFaceAndEdgesEverywhere) {
  const btVector3 triangles[][3] = {
      {{0, 0, 0}, {4, 0, 0}, {0, 0, 3}},        // flat, as a road's
      {{1, 2, -1}, {-3, 0.5f, 2}, {2, -1, 4}},  // tilted
      {{0, 0, 0}, {10, 0, 0}, {5, 0, 0.01f}},   // a needle
      {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}},        // no area
  };
  int checked = 0;
  for (const auto& t : triangles)
    for (float x = -6; x <= 12; x += 0.75f)
      for (float y : {-2.0f, -0.3f, 0.0f, 0.4f, 3.0f})
        for (float z = -5; z <= 7; z += 0.75f) {
          btVector3 p(x, y, z);
          float expected = ReferenceSquaredDistance(p, t);
          ASSERT_NEAR(SquaredDistanceToTriangle(p, t), expected, 1e-4f * (1 + expected))
              << "point " << x << "," << y << "," << z;
          ++checked;
        }
  EXPECT_GT(checked, 5000);
}

using PhysicsMesh = PhysicsTest;

// More spheres than a mesh keeps regions of its tree for, resting on hills, then each moved far across
// the mesh: every one settles on the surface at its radius, wherever it is read from.
TEST_F(PhysicsMesh, ManySpheresRestOnOneMeshWhereverTheyAre) {
  Layers::Define(8, "PhysicsTestGround");
  Physics::SetGravity({0, -25, 0});
  auto ground = Object::Create("Ground");
  ground->SetLayer(8);
  ground->Add<MeshCollider>()->SetMesh(HillyMesh(60, 3));
  std::vector<Ref<Rigidbody>> balls;
  for (int i = 0; i < 24; ++i) {
    int column = i % 6, row = i / 6;
    float x = -60 + static_cast<float>(column) * 24, z = -50 + static_cast<float>(row) * 30;
    auto ball = Ball({x, HillHeight(x, z) + 0.6f, z}, 0.5f, 25);
    ball->SetFreezeRotation(true);
    ball->SetNeverSleep(true);
    balls.push_back(ball);
  }
  auto settled = [&](const char* when) {
    for (auto& ball : balls) {
      ball->SetVelocity(Vec3(0));
      ball->SetDrag(20);  // the slopes would roll them away
    }
    Steps(40);
    for (auto& ball : balls) {
      auto hit = Physics::Raycast(ball->Position(), {0, -1, 0}, 5, Layers::Bit(8));
      ASSERT_TRUE(hit) << when;
      EXPECT_NEAR(hit->distance * hit->normal.y, 0.5f, 0.02f) << when << " at " << ball->Position().x << ","
                                                             << ball->Position().z;
    }
  };
  settled("dropped");
  // Each far from where it was, so its region is found afresh; some land where another was.
  for (size_t i = 0; i < balls.size(); ++i) {
    Vec3 p = balls[(i + 7) % balls.size()]->Position();
    float x = std::clamp(-p.x + 3, -80.0f, 80.0f), z = std::clamp(-p.z - 2, -80.0f, 80.0f);
    balls[i]->SetPosition({x, HillHeight(x, z) + 0.6f, z});
  }
  settled("moved");
  Layers::Define(8, "");
}

}  // namespace
}  // namespace dravik::testing
