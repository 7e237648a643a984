// A world with physics at 45 steps a second, and builders for the shapes the tests use.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "support/world_fixture.h"

namespace dravik::testing {

class PhysicsTest : public WorldTest {
 protected:
  PhysicsTest() { Step(1); }

  // Runs frames of one fixed step each until n more steps have run.
  void Steps(int n) {
    uint64_t target = world.Timing().fixedStepCount + static_cast<uint64_t>(n);
    while (world.Timing().fixedStepCount < target) Step(1, world.Timing().fixedDeltaTime);
  }

  Ref<Object> Box(Vec3 position, Vec3 size, bool trigger = false, std::string name = "Box") {
    auto o = Object::Create(std::move(name));
    o->SetPosition(position);
    auto c = o->Add<BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return o;
  }

  Ref<Rigidbody> Ball(Vec3 position, float radius = 0.5f, float mass = 1, std::string name = "Ball") {
    auto o = Object::Create(std::move(name));
    o->SetPosition(position);
    o->Add<SphereCollider>()->SetRadius(radius);
    auto body = o->Add<Rigidbody>();
    body->SetMass(mass);
    return body;
  }

  PhysicsWorld physics{world};
};

// Gentle hills, curved little enough that a sphere at 60 m/s under 25 m/s² stays on them: sin·cos waves over a square grid of cells, front faces up.
inline float HillHeight(float x, float z) {
  return 1.0f * std::sin(x * 2 * PI / 150) * std::cos(z * 2 * PI / 120) + 0.3f * std::sin((x + z) * 2 * PI / 190);
}

inline MeshShape HillyMesh(int cells, float cellSize) {
  MeshShape mesh;
  float half = cells * cellSize * 0.5f;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float x = i * cellSize - half, z = j * cellSize - half;
      mesh.vertices.push_back({x, HillHeight(x, z), z});
      mesh.uv2.push_back({static_cast<float>(i) / cells, static_cast<float>(j) / cells});
    }
  auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (cells + 1) + i); };
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
      mesh.indices.insert(mesh.indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
    }
  return mesh;
}

}  // namespace dravik::testing
