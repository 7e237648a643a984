/*
 * Drives one car without input down a straight road and compares its speed at set race times with
 * fixed targets. Each heading and frame length must meet the same numbers, so neither may
 * influence the driving.
 */
#include <gtest/gtest.h>

#include "simulation/car/player_car_logic.h"
#include "car_fixture.h"

namespace dravik::testing {
namespace {

struct SpeedCase {
  Vec3 heading;
  double frame;
};

class CarSpeed : public CarTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(CarSpeed, FlatStraightWithoutLaunchBoostReachesTheDesignSpeeds) {
  // Below 44 m/s, 30 s cover less than 1320 m, so the road outlasts the last reading.
  MakeTrack({{1500, 0}}, GetParam().heading);
  auto car = Add(PlayerDetails::Type::LocalPlayer, 0);
  Vec3 start = car->Position();
  race->StartCountdown();
  while (!race->Launched()) Step(1, GetParam().frame);
  EXPECT_LT(glm::distance(car->Position(), start), 0.01f) << "still during the countdown";
  // Steps on from the current race time, so calls must go in ascending order.
  auto speedAfter = [&](double seconds) {
    while (race->RaceTime() < seconds - 1e-4) Step(1, GetParam().frame);
    return FlatSpeed(car);
  };
  EXPECT_NEAR(speedAfter(1), 11.2f, 0.3f);
  EXPECT_NEAR(speedAfter(3), 25.6f, 0.3f);
  EXPECT_NEAR(speedAfter(10), 40.9f, 0.3f);
  // For example, 42.8 m/s × 2.5 = 107.
  EXPECT_NEAR(std::round(speedAfter(30) * 2.5f), 107, 1) << "the HUD settles at 107";
  // Along-track error makes a hands-off car creep outward, about 1 m in 700 m.
  EXPECT_NEAR(car->LaneOffset(), -1.2f, 1.0f) << "a hands-off car holds its lane";
  // The car's local x axis, not z, points down the road.
  EXPECT_GT(glm::dot(car->Owner().Rotation() * axis::RIGHT, GetParam().heading), 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Headings, CarSpeed,
                         ::testing::Values(SpeedCase{axis::FORWARD, 1.0 / 45}, SpeedCase{-axis::RIGHT, 1.0 / 45},
                                           SpeedCase{axis::FORWARD, 1.0 / 30}, SpeedCase{axis::FORWARD, 1.0 / 120}));

}  // namespace
}  // namespace dravik::testing
