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

struct RaceFigures {
  double realtime = 0, raceSeconds = 0, stepMicros = 0;
  int finished = 0;
};

RaceFigures RunRace() {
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
  return {simulated / wall, race->RaceTime(), wall / steps * 1e6, race->FinishedCount()};
}

void Run(Recorder& r) {
  // The best of five races, so that a busy machine does not hide what the code costs.
  RaceFigures best;
  for (int i = 0; i < 5; ++i) {
    RaceFigures f = RunRace();
    if (f.realtime > best.realtime) best = f;
  }
  r.Figure("simulation_x_realtime", best.realtime, "x");
  r.Figure("simulation.race_seconds", best.raceSeconds, "s");
  r.Figure("simulation.finished", best.finished, "cars");
  r.Figure("simulation.step", best.stepMicros, "us");
}

const Registration registration("simulation", Run);

}  // namespace
}  // namespace dravik::bench
