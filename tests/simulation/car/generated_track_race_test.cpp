/*
 * Turns a five-piece text plan into a track scene, wraps that scene's track root as the race's
 * track and has four bots race it, with 60 s of race time to finish. The spline is prepared and
 * the target goal marked before the view is created from them.
 */
#include <gtest/gtest.h>

#include "simulation/authoring/track_generator.h"
#include "simulation/car/track_root_view.h"
#include "car_fixture.h"

namespace dravik::testing {
namespace {

using GeneratedTrackRace = CarTest;

TEST_F(GeneratedTrackRace, FourBotsDriveTheTrackModelToTheFinish) {
  TrackPlan plan = GenerateTrack("straight 200\nleft 70 90\nstraight 300\nright 90 60\nstraight 250\n");
  auto root = BuildTrackScene(plan);
  auto trackRoot = root->Get<TrackRoot>();
  ASSERT_TRUE(trackRoot && trackRoot->Spline());
  trackRoot->Spline()->PrepareNow();
  // The race marks the full goal, the last one, as its target.
  Ref<TrackGoal> full;
  for (const auto& f : trackRoot->SortedFeatures())
    if (auto* goal = dynamic_cast<TrackGoal*>(f.Get())) full = Ref<TrackGoal>(goal);
  ASSERT_TRUE(full);
  full->SetTarget();
  auto view = TrackRootView::Create(trackRoot);
  ASSERT_TRUE(view);
  // The spline may differ from the planned length by 2 %, which is 20 m in 1000.
  EXPECT_NEAR(view->Length(), plan.length, plan.length * 0.02f);
  int corners = 0;
  // The comparison adds 1 for a corner and 0 for the rest.
  for (const auto& f : view->Features()) corners += f.kind == CarTrack::Feature::Kind::Corner;
  EXPECT_EQ(corners, 2);

  race = std::make_shared<HeadlessRace>(view);
  for (int slot = 0; slot < 4; ++slot) Add(PlayerDetails::Type::LocalBot, slot);
  Launch();
  while (!race->AllFinished() && race->RaceTime() < 60) Step(1, 1.0 / 45);
  EXPECT_TRUE(race->AllFinished()) << "after " << race->RaceTime() << " s";
  for (const auto& car : race->Cars()) {
    EXPECT_FALSE(car->IsRespawning());
    EXPECT_LT(car->DravikAmount(), 3.0f) << "on the road or its shoulders";
  }
}

}  // namespace
}  // namespace dravik::testing
