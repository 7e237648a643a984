#include "simulation/authoring/track_analysis.h"

#include <gtest/gtest.h>

#include "simulation/authoring/track_generator.h"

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
  for (size_t i = 0; i < corners.size(); ++i) {
    EXPECT_EQ(a.curves[i].direction, corners[i]->direction);
    EXPECT_NEAR(a.curves[i].splineStart, corners[i]->start, plan.T(12));
    EXPECT_NEAR(a.curves[i].splineEnd, corners[i]->end, plan.T(12));
  }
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
  EXPECT_TRUE(TrackAnalyzer::ValidateHillData({{0.1f, 0.2f}, {0.2f, 0.3f}}));
  EXPECT_FALSE(TrackAnalyzer::ValidateHillData({{0.1f, 0.2f}, {0.15f, 0.3f}}));
  EXPECT_FALSE(TrackAnalyzer::ValidateHillData({{0.3f, 0.3f}}));

  struct Case {
    Range feature;
    int index;
    float start, end;
  };
  std::vector<Vec2> areas{{0.0f, 0.1f}, {0.4f, 0.6f}};
  for (const Case& c : {Case{{0.5f, 0.7f}, 1, 0.6f, -1}, Case{{0.3f, 0.5f}, 1, -1, 0.4f}, Case{{0.45f, 0.55f}, 1, 0, 0},
                        Case{{0.7f, 0.8f}, -1, -1, -1}}) {
    OverlapResult r = FindTriggerOverlap(c.feature, areas);
    EXPECT_EQ(r.index, c.index) << c.feature.splineStart;
    EXPECT_FLOAT_EQ(r.overlapStart, c.start) << c.feature.splineStart;
    EXPECT_FLOAT_EQ(r.overlapEnd, c.end) << c.feature.splineStart;
  }
  EXPECT_TRUE(Overlaps({{0.2f, 0.3f}}, 0.3f, 0.4f));
  EXPECT_FALSE(Overlaps({{0.2f, 0.3f}}, 0.31f, 0.4f));
}

}  // namespace
}  // namespace dravik
