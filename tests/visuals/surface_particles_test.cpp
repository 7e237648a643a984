// Wheel spray: by surface, speed and wheel, at a rate or along the wheel's path.
#include <gtest/gtest.h>

#include "engine/particles/particle_system.h"
#include "simulation/track/track_root.h"
#include "simulation/triggers/car_sensor.h"
#include "support/world_fixture.h"
#include "visuals/car/surface_particles.h"

namespace dravik {
namespace {

// Four wheels stand side by side at x = 0 to 3 and z = 10, each with a sensor of its own. Position
// comes from the slot's root and ground from its sensor, so a test can move a wheel or remove its
// sensor independently.
class SurfaceSpray : public testing::WorldTest {
 protected:
  void SetUp() override {
    // The track has to exist before the sensors are initialised, since they read their ground from
    // it.
    Object::Create("Track")->Add<TrackProperties>()->defaultSurfaceMaterial = MaterialType::Mud;
    for (int i = 0; i < 4; ++i) {
      auto root = Object::Create("Wheel" + std::to_string(i));
      root->SetPosition({static_cast<float>(i), 0, 10});
      auto sensor = Object::Create("Sensor" + std::to_string(i))->Add<CarSensor>();
      sensor->Initialize({});  // takes the track's ground
      slots.push_back({sensor, static_cast<WheelParticleSlot::Effect>(i + 1), root});
    }
  }
  // Builds an effect for one surface on a new driver over the shared slots. With local false the
  // particles come at a rate; with true they are placed along the wheel's path.
  Ref<SurfaceParticleEffect> Make(MaterialType type, bool local) {
    auto driver = Object::Create("Driver")->Add<SurfaceParticleDriver>();
    auto effect = driver->AddEffect(type);
    auto make = [](Ref<Object> parent) {
      auto p = Object::Create("Spray", parent)->Add<ParticleSystem>();
      p->rate = 20;
      p->space = SimulationSpace::World;
      // No start speed and world space leave particles where they were emitted, so their positions
      // can be compared exactly.
      p->startSpeed = 0;
      return p;
    };
    effect->prefab_Front = make;
    effect->prefab_Rear = make;
    driver->Initialize(slots, {}, local);
    return effect;
  }
  std::vector<WheelParticleSlot> slots;
};

TEST_F(SurfaceSpray, RateModeScalesFromTheMinimumSpeedAndSilencesOnlyWheelsOffTheSurface) {
  auto effect = Make(MaterialType::Mud, false);
  ASSERT_EQ(effect->Effects().size(), 4u);
  auto system = [&](size_t i) { return effect->Effects()[i].visualEffect; };
  // Speeds are passed in metres per second: 24.9 km/h is about 6.92 and 25 km/h about 6.94, just
  // either side of the threshold.
  effect->Tick(true, 24.9f / 3.6f);
  EXPECT_FALSE(effect->IsEmitting()) << "below 25 km/h";
  effect->Tick(true, 25.0f / 3.6f);
  EXPECT_TRUE(effect->IsEmitting());
  EXPECT_NEAR(system(3)->rateMultiplier, 0.9f, 1e-4f);
  EXPECT_NEAR(system(3)->inheritVelocity, 0.9f, 1e-4f);
  EXPECT_EQ(system(3)->Owner().Position(), slots[3].root->Position());
  // The first wheel leaves the mud (its sensor reads nothing): the others keep spraying.
  effect->Tick(true, 60.0f / 3.6f);
  slots[0].sensor->Owner().SetActive(false);
  Object::Destroy(slots[0].sensor->OwnerRef());
  Step(1);
  effect->Tick(true, 60.0f / 3.6f);
  // One wheel without ground silences its own system alone; IsEmitting stays true as long as
  // another wheel sprays.
  EXPECT_FALSE(system(0)->IsPlaying());
  EXPECT_TRUE(system(1)->IsPlaying());
  EXPECT_NEAR(system(1)->rateMultiplier, 1.1f, 1e-4f);
  EXPECT_TRUE(effect->IsEmitting());
  // In the air every wheel stops.
  effect->Tick(false, 60.0f / 3.6f);
  EXPECT_FALSE(effect->IsEmitting());
  for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(system(i)->IsPlaying());
  // Another surface's effect never sprays here.
  auto dust = Make(MaterialType::Dirt, false);
  dust->Tick(true, 60.0f / 3.6f);
  EXPECT_FALSE(dust->IsEmitting());
}

TEST_F(SurfaceSpray, DistanceModeFillsThePathFromWhereTheWheelIsWhenItStarts) {
  auto effect = Make(MaterialType::Mud, true);
  auto system = effect->Effects()[0].visualEffect;
  effect->Tick(true, 20);
  // The first tick has no earlier position to start from, so the whole batch lands on the wheel.
  ASSERT_EQ(system->ParticleCount(), 10);
  for (const auto& p : system->Particles()) EXPECT_EQ(p.position, Vec3(0, 0, 10)) << "not from the world origin";
  slots[0].root->SetPosition({0, 0, 12});
  system->Clear();
  effect->Tick(true, 20);
  auto particles = system->Particles();
  ASSERT_EQ(particles.size(), 10u);
  EXPECT_EQ(particles[0].position, Vec3(0, 0, 10));
  // The wheel moved 2 m between ticks, from z = 10 to 12, and ten particles share that path 0.2 m
  // apart: index 0 at 10, index 5 at 10 + 5 * 0.2 = 11.
  EXPECT_NEAR(particles[5].position.z, 11, 1e-4f);
  // The system's own rate of 20 is muted here, so it adds no particles to the ones placed along
  // the path.
  EXPECT_EQ(system->rateMultiplier, 0);
  // After a pause the wheel starts again where it is now.
  effect->Tick(false, 20);
  slots[0].root->SetPosition({0, 0, 30});
  system->Clear();
  effect->Tick(true, 20);
  // Had the position from before the pause been kept, the first particle would lie at z = 12.
  EXPECT_EQ(system->Particles()[0].position, Vec3(0, 0, 30));
}

}  // namespace
}  // namespace dravik
