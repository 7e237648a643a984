// Simulation: four bots race a whole generated track with no drawing; how many times faster than
// real time the race runs.
#include <chrono>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "simulation/car/headless_race.h"
#include "tools/bench/bench.h"

namespace dravik::bench {
namespace {

void Run(Recorder& r) {
  ManualClock clock;
  World world({.realClock = &clock, .wallClock = &clock, .seed = 7});
  world.Scenes().Register("Bench", [](Scene&) {});
  world.Scenes().LoadNow("Bench");
  PhysicsWorld physics(world);
  ConfigureCarLayerCollisions();
  // About 2 km of straights and corners of radius 40 to 100 m.
  auto track = std::make_shared<SimpleTrack>(std::vector<SimpleTrack::Piece>{
      {200, 0}, {120, 90}, {300, 0}, {100, -90}, {350, 0}, {90, 60}, {150, 0}, {110, -70}, {400, 0}, {80, 45}, {200, 0}});
  track->BuildGround();
  auto race = std::make_shared<HeadlessRace>(track);
  for (int slot = 0; slot < 4; ++slot) race->AddCar(PlayerDetails::Type::LocalBot, slot, StandardDrivingValues());
  race->StartCountdown();

  const double STEP = 1.0 / 45;
  int steps = 0;
  auto begin = std::chrono::steady_clock::now();
  while (!race->AllFinished() && race->RaceTime() < 180) {
    clock.Advance(STEP);
    world.Frame();
    ++steps;
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  double simulated = steps * STEP;
  r.Figure("simulation_x_realtime", simulated / wall, "x");
  r.Figure("simulation.race_seconds", race->RaceTime(), "s");
  r.Figure("simulation.finished", race->FinishedCount(), "cars");
  r.Figure("simulation.step", wall / steps * 1e6, "us");
}

const Registration registration("simulation", Run);

}  // namespace
}  // namespace dravik::bench
