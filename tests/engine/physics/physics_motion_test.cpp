#include <gtest/gtest.h>

#include <cstdio>

#include "support/physics_fixture.h"

namespace dravik::testing {
namespace {

using PhysicsMotion = PhysicsTest;

// Adds an acceleration every fixed step, as the cars do with their own gravity.
class Thruster : public Component {
 public:
  explicit Thruster(Vec3 acceleration) : acceleration(acceleration) {}
  void FixedUpdate() override { Get<Rigidbody>()->AddForce(acceleration, ForceMode::Acceleration); }
  Vec3 acceleration;
};

TEST_F(PhysicsMotion, DragLawReachesItsTerminalSpeedAlsoPastOne) {
  struct Case {
    float drag;
    float acceleration;
  };
  for (Case c : {Case{0.5f, 10}, Case{2, 10}, Case{30, 10}, Case{60, 5}}) {
    auto body = Ball({0, 0, 0});
    body->SetUseGravity(false);
    body->SetDrag(c.drag);
    body->Owner().Add<Thruster>(Vec3(c.acceleration, 0, 0));
    Steps(900);
    float dt = Time::FixedDelta();
    float terminal = c.acceleration * std::max(0.0f, 1 - c.drag * dt) / c.drag;
    EXPECT_NEAR(body->Velocity().x, terminal, terminal * 1e-3f) << "drag " << c.drag;
    Object::Destroy(body->OwnerRef());
  }
}

TEST_F(PhysicsMotion, ForcesWaitForTheStepAndVelocityActsAtOnce) {
  auto body = Ball({0, 10, 0}, 0.5f, 25);
  body->SetUseGravity(false);
  body->AddForce({0, 250, 0}, ForceMode::Impulse);      // 10 m/s
  body->AddForce({50, 0, 0}, ForceMode::Force);         // 2 m/s² for one step
  body->AddForce({0, 0, 45}, ForceMode::Acceleration);  // 1 m/s after one step
  EXPECT_EQ(body->Velocity(), Vec3(0));
  Steps(1);
  float dt = Time::FixedDelta();
  EXPECT_NEAR(body->Velocity().y, 10, 1e-4f);
  EXPECT_NEAR(body->Velocity().x, 2 * dt, 1e-5f);
  EXPECT_NEAR(body->Velocity().z, 45 * dt, 1e-5f);
  body->SetVelocity({3, 0, 0});
  EXPECT_EQ(body->Velocity(), Vec3(3, 0, 0));
  Vec3 before = body->Position();
  Steps(1);
  EXPECT_NEAR(body->Position().x - before.x, 3 * dt, 1e-4f);

  // A kinematic body discards what it is given: nothing is left to launch it later.
  body->SetVelocity(Vec3(0));
  body->SetKinematic(true);
  for (int i = 0; i < 45; ++i) body->AddForce({0, 1000, 0}, ForceMode::Impulse);
  Steps(1);
  body->SetKinematic(false);
  Steps(1);
  EXPECT_NEAR(body->Velocity().y, 0, 1e-5f);
}

TEST_F(PhysicsMotion, DrawnPoseIsInterpolatedAndTheParentDoesNotMoveTheBody) {
  auto parent = Object::Create("Logic");
  auto o = Object::Create("Ball", parent);
  o->Add<SphereCollider>();
  auto body = o->Add<Rigidbody>();
  body->SetUseGravity(false);
  body->SetVelocity({9, 0, 0});
  Steps(2);
  float dt = Time::FixedDelta();
  // Between steps the drawn pose lies between the last two physics poses.
  Step(1, dt * 0.5);
  float alpha = Time::FixedAlpha();
  EXPECT_GT(alpha, 0.1f);
  EXPECT_NEAR(o->Position().x, body->Position().x - 9 * dt * (1 - alpha), 1e-3f);
  // Turning the logic parent neither moves the body nor its drawn pose.
  Vec3 at = body->Position();
  parent->SetRotation(Euler(0, 90, 0));
  parent->SetPosition({5, 5, 5});
  Steps(1);
  EXPECT_NEAR(body->Position().x, at.x + 9 * dt, 1e-3f);
  EXPECT_NEAR(body->Position().y, 0, 1e-4f);
  EXPECT_NEAR(body->Position().z, 0, 1e-4f);
}

TEST_F(PhysicsMotion, MovePositionKeepsVelocityAndKinematicMovesPush) {
  auto body = Ball({0, 0, 0});
  body->SetUseGravity(false);
  body->SetVelocity({1, 0, 0});
  body->MovePosition({0, 5, 0});
  EXPECT_EQ(body->Position(), Vec3(0, 0, 0));  // at the next step
  Steps(1);
  EXPECT_NEAR(body->Position().y, 5, 1e-4f);
  EXPECT_NEAR(body->Velocity().x, 1, 1e-5f);

  // A kinematic paddle moved into a resting ball pushes it along.
  auto ball = Ball({2, 20, 0});
  ball->SetUseGravity(false);
  auto paddle = Ball({0, 20, 0}, 0.5f, 1, "Paddle");
  paddle->SetKinematic(true);
  for (int i = 0; i < 20; ++i) {
    paddle->MovePosition(paddle->Position() + Vec3(0.2f, 0, 0));
    Steps(1);
  }
  EXPECT_GT(ball->Position().x, 2.5f);
}

// The case the road depends on: a fast sphere crossing the seams of a hilly mesh stays on it.
TEST_F(PhysicsMotion, FastSphereStaysOnHillyMesh) {
  Layers::Define(8, "PhysicsTestGround");
  Physics::SetGravity({0, -25, 0});
  auto ground = Object::Create("Ground");
  ground->SetLayer(8);
  auto mesh = ground->Add<MeshCollider>();
  mesh->SetMesh(HillyMesh(100, 3));  // 20,000 triangles
  ASSERT_EQ(mesh->TriangleCount(), 20000u);
  mesh->SetFriction(0);

  Vec3 direction = Normalize(Vec3(1, 0, 0.37f));
  Vec3 start(-140, HillHeight(-140, -52) + 0.5f, -52);
  auto body = Ball(start);
  body->SetFreezeRotation(true);
  body->SetNeverSleep(true);
  body->SetContinuousCollision(true);
  body->Get<SphereCollider>()->SetFriction(0);
  float rise = HillHeight(start.x + direction.x * 0.1f, start.z + direction.z * 0.1f) - HillHeight(start.x, start.z);
  body->SetVelocity(Normalize(direction * 0.1f + Vec3(0, rise, 0)) * 60.0f);  // along the slope

  Steps(20);  // settle onto the ground
  float worst = 0;
  double seconds = 0;
  int steps = 0;
  for (; steps < 300 && body->Position().x < 140; ++steps) {
    Steps(1);
    seconds += physics.LastStepSeconds();
    auto hit = Physics::Raycast(body->Position(), {0, -1, 0}, 10, Layers::Bit(8));
    ASSERT_TRUE(hit) << "left the mesh at step " << steps << " at " << body->Position().x << ","
                     << body->Position().y << "," << body->Position().z << " v " << body->Velocity().y;
    float gap = hit->distance * hit->normal.y - 0.5f;
    worst = std::max(worst, std::abs(gap));
  }
  EXPECT_GE(body->Position().x, 140) << "did not cross the mesh";
  EXPECT_GT(Magnitude(body->Velocity()), 50);
  EXPECT_LT(worst, 0.012f) << "metres from the surface";  // about a centimetre, at 1.3 m a step
  std::printf("[ physics ] sphere on a 20k-triangle mesh: %.1f us a step (this build), worst gap %.4f m\n",
              seconds / steps * 1e6, worst);
  Layers::Define(8, "");
}

TEST_F(PhysicsMotion, ContinuousCollisionStopsAFastSphereAtAThinWall) {
  Physics::SetGravity(Vec3(0));
  // A box, and a mesh of two triangles: the sweep looks at a mesh's triangles before it runs.
  auto box = Box({10, 0, 0}, {0.05f, 10, 10}, false, "Wall");
  MeshShape quad;
  quad.vertices = {{10, -5, -5}, {10, 5, -5}, {10, 5, 5}, {10, -5, 5}};
  quad.indices = {0, 1, 2, 0, 2, 3};
  for (bool mesh : {false, true}) {
    SCOPED_TRACE(mesh ? "mesh" : "box");
    if (mesh) {
      Object::Destroy(box);
      Object::Create("MeshWall")->Add<MeshCollider>()->SetMesh(quad);
    }
    for (bool continuous : {true, false}) {
      auto body = Ball({0, 0.7f, 0.4f});
      body->SetContinuousCollision(continuous);
      body->SetVelocity({60, 0, 0});
      Steps(20);
      if (continuous) EXPECT_LT(body->Position().x, 10) << "passed through with continuous collision";
      else EXPECT_GT(body->Position().x, 10) << "the wall is thin enough to be passed without it";
      Object::Destroy(body->OwnerRef());
      Steps(1);
    }
  }
}

// A body may join before its hull has points: it moves shapeless until the points arrive, then collides.
TEST_F(PhysicsMotion, BodyBeforeItsHullPointsWaitsForThem) {
  Box({0, -0.5f, 0}, {20, 1, 20}, false, "Floor");
  auto o = Object::Create("Crate");
  o->SetPosition({0, 2, 0});
  auto body = o->Add<Rigidbody>();
  auto hull = o->Add<ConvexHullCollider>();
  Steps(3);
  std::vector<Vec3> points;
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) points.push_back({x, y, z});
  hull->SetPoints(points);
  Steps(90);
  EXPECT_NEAR(body->Position().y, 0.5f, 0.1f) << "rests on the floor";
}

}  // namespace
}  // namespace dravik::testing
