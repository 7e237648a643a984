// Physics: one step of a fast sphere rolling on a 20,000-triangle hilly mesh.
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "tools/bench/bench.h"

namespace dravik::bench {
namespace {

// Sums a wave of height 1 repeating every 150 units in x and 120 in z, and a diagonal ripple of
// 0.3, so the ground stays within 1.3 of zero.
float Height(float x, float z) {
  return 1.0f * std::sin(x * 2 * PI / 150) * std::cos(z * 2 * PI / 120) + 0.3f * std::sin((x + z) * 2 * PI / 190);
}

void Run(Recorder& r) {
  ManualClock clock;
  World world({.realClock = &clock, .wallClock = &clock});
  world.Scenes().Register("Bench", [](Scene&) {});
  world.Scenes().LoadNow("Bench");
  PhysicsWorld physics(world);
  physics.SetGravity({0, -25, 0});

  MeshShape mesh;
  const int cells = 100;
  const float size = 3;
  // Vertices go in row by row, 101 to a row, covering -150 to 150 on both axes.
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float x = i * size - 150, z = j * size - 150;
      mesh.vertices.push_back({x, Height(x, z), z});
    }
  // Must match the order the vertices were pushed in: at(2, 1) is 1 * 101 + 2 = 103.
  auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (cells + 1) + i); };
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      // Both triangles of a cell wind the same way, so that by the right-hand rule their normals
      // point up.
      mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
      mesh.indices.insert(mesh.indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
    }
  Object::Create("Ground")->Add<MeshCollider>()->SetMesh(std::move(mesh));

  auto ball = Object::Create("Ball");
  ball->SetPosition({-140, Height(-140, -52) + 0.5f, -52});
  ball->Add<SphereCollider>()->SetFriction(0);
  auto body = ball->Add<Rigidbody>();
  body->SetFreezeRotation(true);
  body->SetNeverSleep(true);
  body->SetContinuousCollision(true);
  Vec3 direction = Normalize(Vec3(1, 0, 0.37f));

  const int steps = 200;
  double total = 0;
  for (int lap = 0; lap < 5; ++lap) {
    // Each lap restarts from the same place. At 60 units a second, 200 steps of 1/45 s cover about
    // 267 units, ending near x = 110, z = 40, still on the mesh.
    body->SetPosition({-140, Height(-140, -52) + 0.5f, -52});
    body->SetVelocity(direction * 60.0f);
    for (int i = 0; i < steps; ++i) {
      physics.FixedStep(1.0f / 45);
      total += physics.LastStepSeconds();
    }
  }
  // Mean over the 1000 steps, turned from seconds to microseconds: a total of 0.05 s gives 50.
  r.Figure("physics.step.sphere_on_20k_triangle_mesh", total / (5 * steps) * 1e6, "us");
}

const Registration REGISTRATION("physics", Run);

}  // namespace
}  // namespace dravik::bench
