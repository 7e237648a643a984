// Every shipped track, built as a scene on the real physics, driven end to end by four bots.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "car_fixture.h"
#include "engine/core/files.h"
#include "simulation/authoring/track_generator.h"
#include "simulation/car/player_car_logic.h"
#include "simulation/car/track_root_view.h"
#include "simulation/track/track_feature.h"
#include "simulation/track/track_props.h"

namespace dravik::testing {
namespace {

namespace fs = std::filesystem;

class TrackSceneDrive : public CarTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TrackSceneDrive, FourBotsStayOnTheRoadToTheFinish) {
  auto text = files::Read(fs::path(DRAVIK_TESTS_DIR) / "../content/tracks" / (std::string(GetParam()) + ".track"));
  ASSERT_TRUE(text);
  TrackPlan plan = GenerateTrack(*text);
  auto root = BuildTrackScene(plan);
  auto trackRoot = root->Get<TrackRoot>();
  ASSERT_TRUE(trackRoot && trackRoot->Spline());
  trackRoot->Spline()->PrepareNow();
  Ref<TrackGoal> full;
  for (const auto& f : trackRoot->SortedFeatures())
    if (auto* goal = dynamic_cast<TrackGoal*>(f.Get()); goal && goal->Name() == "Goal") full = Ref<TrackGoal>(goal);
  ASSERT_TRUE(full);
  full->SetTarget();
  auto view = TrackRootView::Create(trackRoot);
  ASSERT_TRUE(view);

  race = std::make_shared<HeadlessRace>(view);
  for (int slot = 0; slot < 4; ++slot) Add(PlayerDetails::Type::LocalBot, slot);
  Launch();
  // A respawn places a bot at once: seen as a jump of the sphere, or as the flag for the local player.
  int respawns = 0;
  std::vector<Vec3> last;
  for (const auto& car : race->Cars()) last.push_back(car->Position());
  float lowest = 1e9f, widest = 0;
  while (!race->AllFinished() && race->RaceTime() < 120) {
    Step(1, 1.0 / 45);
    for (size_t i = 0; i < race->Cars().size(); ++i) {
      const auto& car = race->Cars()[i];
      if (car->IsRespawning() || Magnitude(car->Position() - last[i]) > 3) {
        ++respawns;
        ADD_FAILURE() << "car " << i << " put back at " << car->RelativeSplinePosition() * plan.length << " m";
      }
      last[i] = car->Position();
      if (car->CurrentState() != CarLogic::State::Running || car->Airborne()) continue;
      // The grounded sphere's centre against the banked road: under it means through it, wide means off it.
      SplineReadout r = trackRoot->Read(car->RelativeSplinePosition());
      Vec3 d = car->Position() - r.point;
      lowest = std::min(lowest, d.y - r.right.y * glm::dot(d, r.right));
      widest = std::max(widest, std::abs(glm::dot(d, r.right)));
    }
  }
  EXPECT_TRUE(race->AllFinished()) << "after " << race->RaceTime() << " s";
  EXPECT_EQ(respawns, 0);
  // Past the line each takes the next spot of the track's parking and stops in it, where the cars
  // that finish after it leave it alone.
  std::vector<bool> parked(race->Cars().size(), false);
  for (float end = race->RaceTime() + 12; race->RaceTime() < end; Step(1, 1.0 / 45))
    for (size_t i = 0; i < race->Cars().size(); ++i)
      if (const auto* spot = race->Cars()[i]->Parking(); spot && spot->state == ParkingSpot::State::Parked) parked[i] = true;
  ASSERT_EQ(race->ParkingSpots().size(), 4u);
  for (size_t i = 0; i < race->Cars().size(); ++i) {
    ASSERT_TRUE(parked[i]) << "car " << i;
    Vec3 off = race->Cars()[i]->Position() - race->Cars()[i]->Parking()->position;
    off.y = 0;
    EXPECT_LT(Magnitude(off), 1.6f) << "car " << i << " out of its spot";
  }
  // The loose props stand beside the road, where cars that keep to it never touch them.
  auto props = root->GetAllInChildren<PhysicsProp>(true);
  EXPECT_GE(props.size(), 6u);
  for (auto& p : props) EXPECT_FALSE(p->CollideTimestamp()) << p->Name() << " hit at " << p->Owner().Position().x << ", " << p->Owner().Position().z;
  EXPECT_GT(lowest, 0.3f) << "the sphere (radius 0.6) sank into the road";
  EXPECT_LT(widest, TrackPlan::WIDTH * 0.5f + TrackPlan::SHOULDER) << "a car left the road and its shoulders";
}

// The local player's car driving over a pad and taking it with a touch makes that pad, and only it,
// flash; a pad driven over untaken stays dark.
TEST_F(CarTest, ATakenBoostPadFlashes) {
  auto root = BuildTrackScene(GenerateTrack("straight 400 boost=120 boost=220\nstraight 200\n"));
  auto trackRoot = root->Get<TrackRoot>();
  auto view = PrepareFullRace(trackRoot);
  ASSERT_TRUE(view);
  auto boosts = TrackFeature::FindFeaturesOfTypeSorted<TrackBoost>();
  ASSERT_EQ(boosts.size(), 2u);
  race = std::make_shared<HeadlessRace>(view);
  auto car = Ref<PlayerCarLogic>(static_cast<PlayerCarLogic*>(Add(PlayerDetails::Type::LocalPlayer, 0).Get()));
  Launch();
  auto onPad = [](const Ref<CarLogic>& c, const Ref<TrackBoost>& pad) {
    float t = c->Readout().t;
    return t > pad->SplineStart() && t <= pad->SplineEnd();
  };
  while (!onPad(car, boosts[0]) && race->RaceTime() < 30) Step(1, 1.0 / 45);
  ASSERT_TRUE(onPad(car, boosts[0]));
  Step(1, 1.0 / 45);
  EXPECT_FALSE(boosts[0]->Triggered()) << "driving over it is not taking it";
  car->OnTouchDown({0.5f, 0.5f});
  car->OnTouchUp({0.5f, 0.5f});
  Step(1, 1.0 / 45);
  EXPECT_TRUE(boosts[0]->Triggered());
  EXPECT_EQ(car->UsedBoosts().size(), 1u);
  // The next pad, driven over without a touch, stays dark.
  auto past = [](const Ref<CarLogic>& c, const Ref<TrackBoost>& pad) { return c->Readout().t > pad->SplineEnd(); };
  while (!past(car, boosts[1]) && race->RaceTime() < 30) Step(1, 1.0 / 45);
  ASSERT_TRUE(past(car, boosts[1]));
  EXPECT_EQ(car->UsedBoosts().size(), 1u);
  EXPECT_TRUE(boosts[0]->Triggered());
  EXPECT_FALSE(boosts[1]->Triggered());
}

// The player's swipes against a corner of the track model: a wrong one flashes the corner red and is
// told once a second; the right one drifts, and the corner and the car mark the drift's success.
TEST_F(CarTest, TheCornerFlashesAWrongSwipeOnceASecondAndMarksASucceededDrift) {
  auto root = BuildTrackScene(GenerateTrack("straight 150\nleft 60 90\nstraight 250\n"));
  auto trackRoot = root->Get<TrackRoot>();
  auto view = PrepareFullRace(trackRoot);
  ASSERT_TRUE(view);
  Ref<TrackCorner> corner;
  for (const auto& f : trackRoot->SortedFeatures())
    if (auto* c = dynamic_cast<TrackCorner*>(f.Get())) corner = Ref<TrackCorner>(c);
  ASSERT_TRUE(corner);
  race = std::make_shared<HeadlessRace>(view);
  auto car = Ref<PlayerCarLogic>(static_cast<PlayerCarLogic*>(Add(PlayerDetails::Type::LocalPlayer, 0).Get()));
  Launch();
  while (!car->IsInCorner() && race->RaceTime() < 30) Step(1, 1.0 / 45);
  Step(5, 1.0 / 45);
  ASSERT_TRUE(car->IsInCorner());
  Color idle = corner->CurrentColor();
  car->OnTouchDown({0, 0});
  car->OnSwipe({0, 0}, 1);  // right, against a left corner
  Step(11, 1.0 / 45);       // a quarter second: the pulse at its height
  EXPECT_EQ(race->PlayerFeats().wrongDrifts, 1);
  EXPECT_GT(corner->CurrentColor().r, 0.9f) << "red, from " << idle.r;
  EXPECT_LT(corner->CurrentColor().g, 0.2f);
  car->OnSwipe({0, 0}, 1);
  Step(3, 1.0 / 45);
  EXPECT_EQ(race->PlayerFeats().wrongDrifts, 1) << "the corner cools down for a second";
  EXPECT_FALSE(corner->DriftSuccess());
  car->OnSwipe({0, 0}, -1);
  Step(3, 1.0 / 45);
  ASSERT_TRUE(car->IsDrifting());
  EXPECT_TRUE(corner->DriftSuccess());
  EXPECT_TRUE(car->DriftSuccess());
}

INSTANTIATE_TEST_SUITE_P(Shipped, TrackSceneDrive,
                         ::testing::Values("track_TutorialB", "track_Desert", "track_Forest", "track_Arctic", "track_Jungle"));

}  // namespace
}  // namespace dravik::testing
