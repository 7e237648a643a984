// Particle systems without drawing: rate and multiplier, bursts, the cap, emission at a world point,
// inherited velocity, gravity, stopping with children, and no growth in a steady frame.
#include "engine/particles/particle_system.h"

#include "support/world_fixture.h"

namespace dravik {
namespace {

class Particles : public testing::WorldTest {
 protected:
  Ref<ParticleSystem> System(const char* name = "Fx", Ref<Object> parent = {}) {
    auto ps = Object::Create(name, parent)->Add<ParticleSystem>();
    ps->startLifetime = 10;
    ps->startSpeed = 0;
    ps->rate = 0;
    return ps;
  }
};

TEST_F(Particles, RateMultiplierBurstsAndCap) {
  auto ps = System();
  ps->rate = 20;
  ps->rateMultiplier = 0.5f;
  ps->Simulate(1);
  EXPECT_EQ(ps->ParticleCount(), 10);

  ps->rate = 0;
  ps->bursts = {{.time = 0.5f, .count = 7, .cycles = 2, .interval = 0.25f}};  // editable at run time
  ps->Simulate(0.3f);  // cycle time 1.3: both repeats due
  EXPECT_EQ(ps->ParticleCount(), 24);
  ps->SetMaxParticles(30);
  ps->Emit(50);
  EXPECT_EQ(ps->ParticleCount(), 30);
}

TEST_F(Particles, EmitAtWorldPointInheritsVelocityAndFalls) {
  auto ps = System();
  ps->Owner().SetPosition({5, 0, 0});
  ps->space = SimulationSpace::Local;
  ps->Emit({.position = Vec3(6, 2, 0), .color = Color::Rgb(0xff0000)});
  ASSERT_EQ(ps->ParticleCount(), 1);
  EXPECT_NEAR(glm::distance(ps->Particles()[0].position, Vec3(1, 2, 0)), 0, 1e-5f);  // kept in local space
  EXPECT_EQ(ps->Particles()[0].color, Color::Rgb(0xff0000));
  ps->Clear();

  ps->space = SimulationSpace::World;
  ps->inheritVelocity = 1;
  ps->gravity = 1;
  ps->Simulate(0.1f);
  ps->Owner().SetPosition({6, 0, 0});  // 10 m/s along x
  ps->Simulate(0.1f);
  ps->Emit(1);
  ASSERT_EQ(ps->ParticleCount(), 1);
  EXPECT_NEAR(ps->Particles()[0].velocity.x, 10, 1e-3f);
  ps->Simulate(0.5f);
  EXPECT_NEAR(ps->Particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);
}

TEST_F(Particles, PlayAndStopReachChildrenAndLivesRunOut) {
  auto parent = System("Parent");
  auto child = System("Child", parent->Owner());
  child->startLifetime = 0.5f;
  parent->Stop();
  EXPECT_FALSE(child->IsPlaying());
  parent->Play();
  EXPECT_TRUE(child->IsPlaying());
  child->Emit(3);
  parent->Stop(true);
  EXPECT_TRUE(child->IsAlive());  // its particles live on
  Step(40);
  EXPECT_EQ(child->ParticleCount(), 0);
  EXPECT_FALSE(child->IsAlive());
  child->Emit(3);
  parent->Stop(true, true);
  EXPECT_EQ(child->ParticleCount(), 0);
}

TEST_F(Particles, NonLoopingCycleEnds) {
  auto ps = System();
  ps->looping = false;
  ps->duration = 1;
  ps->bursts = {{.time = 0, .count = 5}};
  Step(30);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 5);
  Step(40);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 5);  // still alive, no more bursts
}

}  // namespace
}  // namespace dravik
