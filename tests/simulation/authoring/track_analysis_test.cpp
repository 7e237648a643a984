/*
 * Generates tracks from short text plans and checks that analysis finds the corners and hills
 * again, as ranges of the spline parameter from 0 to 1. The first tests need only the plan's
 * spline or plain ranges. The later ones build the plan into a scene, because analysing the loaded
 * track, looking up features and reserving parking depend on what that build sets up. Destroying
 * the track must take its features out of the lookup again.
 */
#include "simulation/authoring/track_analysis.h"

#include <gtest/gtest.h>

#include <set>

#include "simulation/authoring/track_generator.h"
#include "simulation/track/spline_object.h"
#include "simulation/track/start_grid.h"
#include "support/physics_fixture.h"

namespace dravik {
namespace {

using TrackFeatureFit::FindTriggerOverlap;
using TrackFeatureFit::MaxSlope;
using TrackFeatureFit::OverlapResult;
using TrackFeatureFit::Overlaps;
using Range = TrackFeatureFit::Range;

TEST(TrackAnalysis, FindsTheGeneratorsCornersAndHillsWithTheirDirections) {
  TrackPlan plan = GenerateTrack("straight 200\nleft 70 90\nstraight 150\nhill 80 8\nstraight 150\nright 90 60\nstraight 200\n");
  TrackAnalysis a = TrackAnalyzer::Analyze(plan.spline, 6, 6);
  std::vector<const TrackPlan::Feature*> corners;
  for (auto& f : plan.features)
    if (f.type == TrackFeature::Type::Corner) corners.push_back(&f);
  ASSERT_EQ(a.curves.size(), corners.size());
  // Corners are paired by order along the track, which is why the equal counts are asserted first.
  for (size_t i = 0; i < corners.size(); ++i) {
    EXPECT_EQ(a.curves[i].direction, corners[i]->direction);
    // T turns 12 m into a share of the spline, so the tolerance is the same distance whatever the
    // length of the track.
    EXPECT_NEAR(a.curves[i].splineStart, corners[i]->start, plan.T(12));
    EXPECT_NEAR(a.curves[i].splineEnd, corners[i]->end, plan.T(12));
  }
  // The hill in the plan only climbs, so it gives one uphill section and no downhill one.
  ASSERT_EQ(a.uphillSections.size(), 1u);
  EXPECT_TRUE(a.downhillSections.empty());
  EXPECT_GT(MaxSlope(plan.spline, a.uphillSections[0].x, a.uphillSections[0].y, 80), 6);

  TrackPlan straight = GenerateTrack("straight 300\n");
  TrackAnalysis flat = TrackAnalyzer::Analyze(straight.spline, 6, 6);
  EXPECT_TRUE(flat.curves.empty());
  EXPECT_TRUE(flat.uphillSections.empty() && flat.downhillSections.empty());
}

TEST(TrackAnalysis, HillChecksAndTriggerOverlaps) {
  EXPECT_TRUE(TrackAnalyzer::ValidateHillData({}));
  // Sections may touch, as at 0.2, but not overlap: 0.15 starts before the previous end at 0.2. A
  // section of no length, 0.3 to 0.3, is refused as well.
  EXPECT_TRUE(TrackAnalyzer::ValidateHillData({{0.1f, 0.2f}, {0.2f, 0.3f}}));
  EXPECT_FALSE(TrackAnalyzer::ValidateHillData({{0.1f, 0.2f}, {0.15f, 0.3f}}));
  EXPECT_FALSE(TrackAnalyzer::ValidateHillData({{0.3f, 0.3f}}));

  struct Case {
    Range feature;
    int index;
    float start, end;
  };
  std::vector<Vec2> areas{{0.0f, 0.1f}, {0.4f, 0.6f}};
  // For the area 0.4 to 0.6, a feature from 0.5 to 0.7 runs out of its end, so overlapStart is 0.6
  // and the other field -1. One from 0.3 to 0.5 runs in over its start, so overlapEnd is 0.4. A
  // feature wholly inside gives 0 for both, and no overlap gives -1 throughout.
  for (const Case& c : {Case{{0.5f, 0.7f}, 1, 0.6f, -1}, Case{{0.3f, 0.5f}, 1, -1, 0.4f}, Case{{0.45f, 0.55f}, 1, 0, 0},
                        Case{{0.7f, 0.8f}, -1, -1, -1}}) {
    OverlapResult r = FindTriggerOverlap(c.feature, areas);
    EXPECT_EQ(r.index, c.index) << c.feature.splineStart;
    EXPECT_FLOAT_EQ(r.overlapStart, c.start) << c.feature.splineStart;
    EXPECT_FLOAT_EQ(r.overlapEnd, c.end) << c.feature.splineStart;
  }
  // Here touching counts as overlap, unlike in the hill check above: a shared end at 0.3 is
  // enough.
  EXPECT_TRUE(Overlaps({{0.2f, 0.3f}}, 0.3f, 0.4f));
  EXPECT_FALSE(Overlaps({{0.2f, 0.3f}}, 0.31f, 0.4f));
}

// With no track loaded the analysis of "the track" finds nothing; with one it reads the loaded track's
// spline. The build leaves the features it laid, found by position, and the ground's shaping spline.
class LoadedTrackAnalysis : public testing::PhysicsTest {};

TEST_F(LoadedTrackAnalysis, ReadsTheLoadedTrackAndFindsGeneratedFeatures) {
  auto holder = Object::Create("Settings");
  auto props = holder->Add<TrackProperties>();
  // The properties exist but no track is loaded, so the result is empty and not an error.
  TrackAnalysis none = TrackAnalyzer::Analyze(*props);
  EXPECT_TRUE(none.curves.empty() && none.uphillSections.empty());

  TrackPlan plan = GenerateTrack("straight 200\nleft 70 90\nstraight 150 boost=60\nhill 80 8\nstraight 200\n");
  auto track = BuildTrackScene(plan);
  TrackAnalysis loaded = TrackAnalyzer::Analyze(*track->Get<TrackProperties>());
  TrackAnalysis direct = TrackAnalyzer::Analyze(plan.spline, 6, 6);
  EXPECT_EQ(loaded.curves.size(), direct.curves.size());
  EXPECT_EQ(loaded.uphillSections.size(), direct.uphillSections.size());
  ASSERT_FALSE(loaded.curves.empty());

  auto& generated = TrackFeatureGenerator::GeneratedFeatures();
  EXPECT_EQ(generated.size(), track->Get<TrackRoot>()->FeatureRoot()->Children().size());
  // The middle of the corner is used because its ends are only found to within some metres, and a
  // point near an end could fall in the neighbouring feature.
  float mid = (loaded.curves[0].splineStart + loaded.curves[0].splineEnd) * 0.5f;
  bool cornerThere = false;
  for (auto& f : generated)
    if (f->FeatureType() == TrackFeature::Type::Corner && f->IsWithinFeature(mid)) cornerThere = true;
  EXPECT_TRUE(cornerThere);
  ASSERT_TRUE(TrackFeatureGenerator::FindFeature(mid));
  EXPECT_TRUE(TrackFeatureGenerator::FindFeature(mid)->IsWithinFeature(mid));
  // 2 is beyond the end of the spline, so no feature can contain it and the lookup returns
  // nothing.
  EXPECT_FALSE(TrackFeatureGenerator::FindFeature(2.0f));

  TrackFeatureGenerator::IntermediateHillData hill{TrackFeatureGenerator::IntermediateHillData::Slope::Uphill, 0, 80,
                                                   loaded.uphillSections.at(0).x, loaded.uphillSections.at(0).y};
  EXPECT_GT(TrackFeatureGenerator::MaxSlope(plan.spline, hill), 6);

  auto terrain = track->Find("Terrain");
  ASSERT_TRUE(terrain && terrain->Get<TerrainSpline>());
  terrain->Get<TerrainSpline>()->PrepareNow();
  EXPECT_TRUE(terrain->Get<TerrainSpline>()->IsPrepared());

  Object::Destroy(track);
  // The lookup is checked after a step, so the features must be gone by then, not necessarily as
  // soon as Destroy returns.
  Step();
  EXPECT_FALSE(TrackFeatureGenerator::FindFeature(mid));  // the track's features went with it
}

// The built track's parking hands its four spots to the cars that finish, in order, past the goal and
// on either side of the road; a fifth car, or any car on a short track, gets none.
TEST_F(LoadedTrackAnalysis, TheParkingHandsOutFourSpotsPastTheGoal) {
  TrackPlan plan = GenerateTrack("straight 300\nright 80 40\nstraight 300\n");
  auto track = BuildTrackScene(plan);
  track->Get<TrackRoot>()->Spline()->PrepareNow();
  ASSERT_TRUE(ParkingConfig::HasInstance());
  auto parking = ParkingConfig::Instance();
  // Asked first, while the spots are free, so the refusal comes from the short track and not from
  // a full car park. It must not use up a spot either, as four reservations still succeed below.
  EXPECT_FALSE(parking->ReserveCarSpot(true)) << "short tracks park nowhere";
  float goal = 0;
  for (const auto& f : plan.features)
    if (f.type == TrackFeature::Type::Goal && !f.flag) goal = f.start;
  std::set<int> sides;
  for (int i = 0; i < 4; ++i) {
    auto spot = parking->ReserveCarSpot(false);
    ASSERT_TRUE(spot) << i;
    float t = track->Get<TrackRoot>()->Shape().SlowGetNearestPointOnSpline(spot->position, 100);
    EXPECT_GT(t, goal) << i;
    // The spot's offset from the centre line is projected on the track's right vector: positive is
    // right of the road, negative left. Its size should be 0.225 of the road width.
    Vec3 right = plan.spline.GetTrackRight(t);
    float lane = glm::dot(spot->position - plan.spline.GetPoint(t), right);
    sides.insert(lane > 0 ? 1 : -1);
    EXPECT_NEAR(std::abs(lane), 0.45f * TrackPlan::WIDTH * 0.5f, 0.3f) << i;
    EXPECT_NEAR(Magnitude(spot->approach - spot->position), ParkingConfig::APPROACH_OFFSET, 1e-3f);
    // A spot is handed out already in this state; the caller does not set it.
    EXPECT_EQ(spot->state, ParkingSpot::State::Breaking);
  }
  // The set holds 1 and -1 only if both sides were used, so four spots along one edge would fail.
  EXPECT_EQ(sides.size(), 2u);
  EXPECT_FALSE(parking->ReserveCarSpot(false)) << "every spot is taken";
}

}  // namespace
}  // namespace dravik
