/*
 * Races four bots around a circuit without a display, on a clock the test moves by hand, and
 * checks how the race ends and that it can be repeated. BotRun does the whole race in its
 * constructor: it sets up world, physics, track and cars, starts the countdown and then advances
 * the clock before each frame. The tests read the cars, finish times and parking spots afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "simulation/car/bot_car_logic.h"
#include "car_fixture.h"

namespace dravik::testing {
namespace {

const std::vector<SimpleTrack::Piece> CIRCUIT = {{200, 0}, {120, 90}, {300, 0}, {100, -90}, {350, 0},
                                                 {90, 60}, {150, 0}, {110, -70}, {400, 0}};

// Four bots on the circuit in a world of their own.
struct BotRun {
  // The order of these members matters: the world points to the clock and the physics is built on
  // the world, so destruction in reverse order removes each before what it uses.
  ManualClock clock;
  World world{{.realClock = &clock, .wallClock = &clock, .seed = 7}};
  std::unique_ptr<PhysicsWorld> physics;
  std::shared_ptr<HeadlessRace> race;
  // A time of -1 means not finished yet, so a car that never finishes fails the lower limit of 30.
  std::vector<float> times = std::vector<float>(4, -1);

  explicit BotRun(int seconds) {
    world.Scenes().Register("Race", [](Scene&) {});
    world.Scenes().LoadNow("Race");
    physics = std::make_unique<PhysicsWorld>(world);
    ConfigureCarLayerCollisions();
    auto track = std::make_shared<SimpleTrack>(CIRCUIT);
    track->BuildGround();
    race = std::make_shared<HeadlessRace>(track);
    for (int slot = 0; slot < 4; ++slot) race->AddCar(PlayerDetails::Type::LocalBot, slot, StandardDrivingValues());
    race->StartCountdown();
    // Stays huge until all cars have finished, then holds that moment once, giving them 15 more
    // seconds to park. Finishing at 50 ends the run at about 65, unless the limit in seconds comes
    // first.
    float last = 1e9f;
    while (race->RaceTime() < static_cast<float>(seconds) && race->RaceTime() < last + 15) {
      clock.Advance(1.0 / 45);
      world.Frame();
      for (int i = 0; i < 4; ++i)
        if (times[i] < 0 && race->Cars()[i]->CurrentState() == CarLogic::State::Finished) times[i] = race->RaceTime();
      if (race->AllFinished() && last > 1e8f) last = race->RaceTime();
    }
  }
};

TEST(BotRace, FourBotsFinishWithoutRespawnAndParkInDistinctSpots) {
  BotRun run(120);
  const auto& cars = run.race->Cars();
  for (int i = 0; i < 4; ++i) {
    EXPECT_GT(run.times[i], 30) << "car " << i;
    EXPECT_LT(run.times[i], 70) << "car " << i;
    EXPECT_FALSE(cars[i]->IsRespawning());
    ASSERT_FALSE(cars[i]->GetExtraData().empty());
    EXPECT_GT(cars[i]->GetExtraData().back().progress, 0.95f);
  }
  ASSERT_EQ(run.race->ParkingSpots().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(run.race->ParkingSpots()[i]->state, ParkingSpot::State::Parked) << "spot " << i;
    for (int j = 0; j < i; ++j) EXPECT_GT(glm::distance(cars[i]->Position(), cars[j]->Position()), 2.0f);
  }
}

TEST(BotRace, SameSeedOnTheVirtualClockGivesTheSameRace) {
  std::vector<Vec3> first, second;
  {
    BotRun run(20);
    for (auto& car : run.race->Cars()) first.push_back(car->Position());
  }
  {
    BotRun run(20);
    for (auto& car : run.race->Cars()) second.push_back(car->Position());
  }
  // Compares exactly, with no tolerance, so even a rounding difference between the two runs fails.
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace dravik::testing
