/*
 * Pins down a cubic Bezier spline's geometry, its per-key channels and its evenly spaced distance
 * table, then what a track root reads from such a spline in a live scene. Several tests share one
 * shape whose lengths, directions and radius are known by hand, so expected values come from plain
 * arithmetic. Order matters for the table: the approximate points have to be built before they are
 * read or searched. The scene tests assemble their objects first and query the root afterwards.
 */
#include "simulation/track/spline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "simulation/track/spline_object.h"
#include "simulation/track/track_root.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

// A straight segment along +z of 30 m, then a quarter circle of radius 40 to the right (towards +x).
Spline StraightThenBend() {
  constexpr float K = 0.5522847f * 40;  // handle length of a Bezier quarter circle
  Spline s;
  // Points 0, 3 and 6 are keys and the others are handles. The handles on both sides of key 3 lie
  // along z, so the heading stays continuous where the straight meets the bend.
  s.SetPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 30 + K}, {40 - K, 0, 70}, {40, 0, 70}});
  TrackSpline::AddTrackChannels(s, 12);
  return s;
}

void ExpectNear(Vec3 a, Vec3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Spline, PointsAndSegmentMapping) {
  Spline s = StraightThenBend();
  ASSERT_EQ(s.CurveCount(), 2);
  struct Case {
    float t;
    // Each curve takes an equal share of t whatever its length, so 0.25 is the middle of the 30 m
    // straight, z = 15. Values outside 0..1 clamp to the ends.
    Vec3 point;
  } cases[] = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}, {0.25f, {0, 0, 15}}, {0.5f, {0, 0, 30}}, {1, {40, 0, 70}}, {2, {40, 0, 70}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectNear(s.GetPoint(c.t), c.point, 1e-3f);
  }
  EXPECT_EQ(s.GetIndex(0.5f), 3);  // a key's t starts the next segment
  EXPECT_EQ(s.GetIndex(1.0f), 3);
  // A handle maps to the t of the key that opens its curve: point 2 belongs to the first of two
  // curves and gives 0, while point 3 opens the second and gives 1 / 2.
  EXPECT_FLOAT_EQ(s.GetRelativePoint(3), 0.5f);
  EXPECT_FLOAT_EQ(s.GetRelativePoint(2), 0.0f);
}

TEST(Spline, DirectionRightTiltAndCurvature) {
  Spline s = StraightThenBend();
  ExpectNear(s.GetDirection(0.2f), {0, 0, 1}, 1e-5f);
  ExpectNear(s.GetTrackRight(0.2f), {1, 0, 0}, 1e-5f);
  // One value per key, all equal, so the tilt is 30 degrees at whichever t is sampled.
  s.FindChannel("Tilt")->values = {30, 30, 30};
  ExpectNear(s.GetTrackRight(0.2f), {std::cos(30 * DEG2RAD), -std::sin(30 * DEG2RAD), 0}, 1e-5f);  // right edge lower
  ExpectNear(s.GetDirection(1), {1, 0, 0}, 1e-4f);
  // Straights and vanishing tangents read as infinitely wide, never NaN.
  EXPECT_TRUE(std::isinf(s.GetCurvature(0.2f)));
  Spline degenerate;
  degenerate.SetPoints({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  EXPECT_TRUE(std::isinf(degenerate.GetCurvature(0.5f)));
  EXPECT_EQ(degenerate.GetDirection(0.5f), Vec3{0});
  // The value is a radius in metres, not its inverse: the middle of the bend reads about 40.
  EXPECT_NEAR(s.GetCurvature(0.75f), 40, 1.0f);
}

TEST(Spline, ChannelBlends) {
  Spline s = StraightThenBend();  // 3 keys
  // With three keys, t = 0.25 is halfway between keys 0 and 1, and t = 0.75 is halfway between
  // keys 1 and 2, where the linear blend gives 15.
  SplineChannel step{"S", SplineChannel::Blend::Step, {0, 10, 20}};
  SplineChannel lin{"L", SplineChannel::Blend::Linear, {0, 10, 20}};
  SplineChannel cub{"C", SplineChannel::Blend::Cubic, {0, 10, 20}};
  SplineChannel shortOne{"X", SplineChannel::Blend::Linear, {5}};
  EXPECT_FLOAT_EQ(s.ChannelValue(step, 0.24f), 0);
  EXPECT_FLOAT_EQ(s.ChannelValue(step, 0.25f), 10);  // switches halfway
  EXPECT_FLOAT_EQ(s.ChannelValue(lin, 0.75f), 15);
  EXPECT_FLOAT_EQ(s.ChannelValue(lin, 1.5f), 20);  // last value at t >= 1
  EXPECT_FLOAT_EQ(s.ChannelValue(cub, 0.5f), 10);
  EXPECT_FLOAT_EQ(s.ChannelValue(shortOne, 0.6f), 0);  // beyond the channel's values
  EXPECT_THROW(s.ChannelValue("Missing", 0.5f), BrokenTrackError);
}

TEST(Spline, LengthsAndTable) {
  Spline s = StraightThenBend();
  float arc = 30 + 40 * PI / 2;
  EXPECT_NEAR(s.SplineDistance(), arc, 0.5f);
  EXPECT_FLOAT_EQ(s.CalculateSegmentDistance(0, 1, 7), s.SplineDistance());
  EXPECT_FLOAT_EQ(s.CalculateSegmentDistance(0.3f, 0.3f, 7), 0);
  EXPECT_NEAR(s.LengthAt(0.5f, 100), s.CurvesDistance()[0], 1e-3f);
  // Eleven steps give ten chords, each a eleventh of the range, so the last eleventh is not
  // measured: 27.27 m of the 30.
  EXPECT_NEAR(s.CalculateSegmentDistance(0, 0.5f, 11), 30 * 10.0f / 11, 1e-3f);  // steps - 1 chords

  s.CalculateApproxPoints();
  auto& table = s.ApproxPoints();
  ASSERT_GT(table.size(), 100u);
  EXPECT_EQ(table.front().t, 0);
  // Entries lie about 0.5 m apart, which makes roughly 186 for this 92.8 m shape. The last one may
  // stop up to a step short of the end.
  EXPECT_NEAR(Magnitude(table[11].point - table[10].point), 0.5f, 0.03f);
  EXPECT_LT(Magnitude(table.back().point - s.GetPoint(1)), 0.55f);
  // The distance counts one step fewer than the index gap: a gap of 1 reads 0 and a gap of 3 reads
  // 1.0 m. Swapping the arguments flips the sign.
  EXPECT_FLOAT_EQ(s.GetApproxDistance(10, 11), 0);
  EXPECT_NEAR(s.GetApproxDistance(10, 13), 1.0f, 0.03f);
  EXPECT_NEAR(s.GetApproxDistance(13, 10), -1.0f, 0.03f);
  // 1.9 m is 3.8 steps of 0.5 m and rounds down to 3, hence entry 13. A start index past the table
  // yields the end of the spline, t = 1.
  EXPECT_EQ(s.GetFutureApproxPointOnSpline(10, 1.9f), table[13].t);
  EXPECT_EQ(s.GetFutureApproxPointOnSpline(static_cast<int>(table.size()), 1), 1);
  EXPECT_EQ(s.FindClosestApproxIndex(table[40].t + 1e-6f), 40);

  auto near = s.GetNearestApproxPointOnSpline(0, {3, 0, 20.1f});
  EXPECT_EQ(near.index, 40);
  EXPECT_EQ(s.GetNearestApproxPointOnSpline(40, {0, 0, 2}).index, 40);  // never walks back
  EXPECT_EQ(s.GetNearestApproxPointOnSpline(100000, {0, 0, 2}).index, static_cast<int>(table.size()) - 1);
  EXPECT_NEAR(s.SlowGetNearestPointOnSpline({2, 5, 15}, 10), 0.25f, 0.01f);
  // The 2D search ignores height: a point 50 m up still finds t = 0.25, the place at z = 15.
  EXPECT_NEAR(s.GetNearestPointOnSpline2D({2, 50, 15}, 10), 0.25f, 0.01f);
}

TEST(Spline, SlicedTableMatchesWholeBuildOnALongSpline) {
  // 2.5 km of gentle curve: the walk must end and give the same table in slices.
  Spline s;
  std::vector<Vec3> pts{{0, 0, 0}};
  for (int i = 0; i < 25; ++i) {
    float z = i * 100.0f;
    float x = (i % 2 ? 30.0f : -30.0f);
    pts.insert(pts.end(), {{x, 0, z + 33}, {x, 0, z + 66}, {0, 0, z + 100}});
  }
  s.SetPoints(pts);
  TrackSpline::AddTrackChannels(s, 12);
  // Starts at 1 because the call that finishes the table returns true and is not counted by the
  // loop.
  int slices = 1;
  while (!s.BuildApproxPointsSlice()) ++slices;
  EXPECT_LE(slices, 32);
  // Plain auto takes a copy, so the sliced result survives the rebuild on the next line.
  auto sliced = s.ApproxPoints();
  s.CalculateApproxPoints();
  ASSERT_EQ(sliced.size(), s.ApproxPoints().size());
  EXPECT_GT(sliced.size(), 5000u);
}

class TrackRootTest : public testing::WorldTest {};

TEST_F(TrackRootTest, ReadOutFollowsTheObjectAndFindsFeatures) {
  // Created inactive so that the spline, the offset and both features are in place before the root
  // wakes up.
  auto rootObject = Object::CreateInactive("Track");
  auto root = rootObject->Add<TrackRoot>();
  auto splineObject = Object::Create("Spline", rootObject);
  auto spline = splineObject->Add<TrackSpline>();
  spline->Edit() = StraightThenBend();
  rootObject->SetPosition({100, 0, 0});
  auto features = Object::Create(std::string(TrackRoot::FEATURES_NAME), rootObject);
  // Added before the earlier feature, so the sorted order has to come from the ranges and not from
  // creation order.
  auto late = Object::Create("B", features)->Add<TrackBoost>();
  late->SetRange(0.6f, 0.7f);
  auto early = Object::Create("A", features)->Add<TrackBoost>();
  early->SetRange(0.2f, 0.3f);
  rootObject->SetActive(true);

  // Past the end the point clamps to the last key, moved by the root's 100 m offset to x = 140,
  // while the readout keeps the requested t of 1.5.
  SplineReadout r = root->Read(1.5f);
  EXPECT_TRUE(r.Valid());
  ExpectNear(r.point, {140, 0, 70}, 1e-3f);
  EXPECT_FLOAT_EQ(r.t, 1.5f);
  EXPECT_FLOAT_EQ(r.halfWidth, 6);
  ASSERT_EQ(root->SortedFeatures().size(), 2u);
  EXPECT_EQ(root->SortedFeatures()[0].Get(), early.Get());
  EXPECT_FALSE(root->GetLatestFeature<TrackBoost>(0.2f));  // must start strictly before
  EXPECT_EQ(root->GetLatestFeature<TrackBoost>(0.5f).Get(), early.Get());  // even when already behind
  EXPECT_EQ(root->GetLatestFeature<TrackBoost>(0.65f).Get(), late.Get());

  root->SetKillPlane(true, -10);
  EXPECT_FALSE(TrackRoot::IsBelowKillPlane(-10));
  EXPECT_TRUE(TrackRoot::IsBelowKillPlane(-10.01f));
  Object::Destroy(rootObject);
  // The destruction has to be carried out by a step before the static query can find no root.
  Step();
  EXPECT_FALSE(TrackRoot::IsBelowKillPlane(-1000));  // no root, no kill plane
}

TEST_F(TrackRootTest, ShortSplineGivesTheZeroSampleAndSlopesClassify) {
  auto o = Object::Create("Track");
  auto root = o->Add<TrackRoot>();
  auto spline = o->Add<TrackSpline>();
  // The whole spline is only 3 cm long, too short for a valid readout.
  spline->Edit().SetPoints({{0, 0, 0}, {0, 0, 0.01f}, {0, 0, 0.02f}, {0, 0, 0.03f}});
  EXPECT_FALSE(root->Read(0.5f).Valid());

  auto props = o->Add<TrackProperties>();
  // Builds a unit heading climbing by the given degrees. The cases place the limit of Flat between
  // 5 and 7 degrees, and a vertical heading has no slope type.
  auto slope = [&](float deg) { return props->GetSlopeType({0, std::sin(deg * DEG2RAD), std::cos(deg * DEG2RAD)}); };
  EXPECT_EQ(props->GetSlopeType({0, 1, 0}), TrackProperties::SlopeType::Undefined);
  EXPECT_EQ(slope(5), TrackProperties::SlopeType::Flat);
  EXPECT_EQ(slope(-7), TrackProperties::SlopeType::Downhill);
  EXPECT_EQ(slope(7), TrackProperties::SlopeType::Uphill);

  auto stats = o->Add<StatsOverride>();
  stats->overrides = {{PlayerDetails::Type::LocalPlayer, false, 0.1f}, {PlayerDetails::Type::LocalPlayer, true, 0.7f}};
  ASSERT_TRUE(stats->GetValues(PlayerDetails::Type::LocalPlayer));
  EXPECT_FLOAT_EQ(stats->GetValues(PlayerDetails::Type::LocalPlayer)->power, 0.7f);
  EXPECT_FALSE(stats->GetValues(PlayerDetails::Type::LocalBot));
}

}  // namespace
}  // namespace dravik
