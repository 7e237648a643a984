/*
 * Edits splines through the authoring functions and checks that geometry, handle modes and channel
 * values stay in step. Points are stored as key, handle, handle, key, so keys sit at multiples of
 * three and n curves have 3n + 1 points, n + 1 modes and n + 1 values per channel. Most tests
 * start from the same straight 90 m spline, where expected positions can be worked out by hand.
 * Refused edits must leave the curve count as it was.
 */
#include <gtest/gtest.h>

#include <functional>

#include "simulation/authoring/spline_editing.h"
#include "simulation/track/spline_object.h"

namespace dravik {
namespace {

using namespace SplineEdit;

// Three straight 30 m segments along +z with the track channels, Tilt 0, 1, 2, 3 by key.
Spline ThreeCurves(ControlPointMode mode = ControlPointMode::Mirrored) {
  Spline s;
  CreateInitialTrack(s, {0, 0, 1}, 30);
  AddCurve(s);
  AddCurve(s);
  // Keys are placed before handles, because moving a key can carry its handles along. The handles
  // end up 10 m either side of each inner key, which already satisfies the mirrored mode, so
  // writing the modes directly afterwards leaves nothing to adjust.
  for (int k = 1; k <= 3; ++k) SetControlPoint(s, 3 * k, {0, 0, 30.0f * k});
  for (int k = 0; k < 3; ++k) {
    SetControlPoint(s, 3 * k + 1, {0, 0, 30.0f * k + 10});
    SetControlPoint(s, 3 * k + 2, {0, 0, 30.0f * k + 20});
  }
  for (auto& m : s.MutableModes()) m = mode;
  // The values differ from key to key, so a test can tell which key's value was removed or copied.
  s.FindChannel("Tilt")->values = {0, 1, 2, 3};
  return s;
}

void ExpectConsistent(const Spline& s) {
  // Three curves must give 10 points, 4 modes and 4 values in each channel.
  int keys = s.CurveCount() + 1;
  EXPECT_EQ(s.ControlPointCount(), 3 * s.CurveCount() + 1);
  EXPECT_EQ(static_cast<int>(s.Modes().size()), keys);
  for (auto& c : s.Channels()) EXPECT_EQ(static_cast<int>(c.values.size()), keys) << c.name;
}

TEST(SplineEdit, EveryEditKeepsOneModeAndOneValuePerKey) {
  struct Case {
    const char* name;
    std::function<void(Spline&)> edit;
    int curves;  // afterwards
  };
  // Index 3 starts the second curve, 9 is the last key and 4 is a handle. Cut positions are
  // fractions of 90 m: 0.5 is 45 m, in the second curve, 0.2 is 18 m, in the first, and (60 - 0.4)
  // / 90 lies 0.4 m short of the key at 60 m.
  const Case cases[] = {
      {"append", [](Spline& s) { AddCurve(s); }, 4},
      {"split the second curve", [](Spline& s) { AddCurve(s, 3); }, 4},
      {"split the last key (refused)", [](Spline& s) { AddCurve(s, 9); }, 3},
      {"delete the first key", [](Spline& s) { DeleteCurve(s, 0); }, 2},
      {"delete a middle key", [](Spline& s) { DeleteCurve(s, 6); }, 2},
      {"delete the last key", [](Spline& s) { DeleteCurve(s, 9); }, 2},
      {"delete a handle (refused)", [](Spline& s) { DeleteCurve(s, 4); }, 3},
      {"cut in the second curve", [](Spline& s) { EXPECT_TRUE(CutTool(s, 0.5f)); }, 4},
      {"cut in the first curve (refused)", [](Spline& s) { EXPECT_FALSE(CutTool(s, 0.2f)); }, 3},
      {"cut 0.4 m from a key (refused)", [](Spline& s) { EXPECT_FALSE(CutTool(s, (60 - 0.4f) / 90)); }, 3},
      {"cut at the end (refused)", [](Spline& s) { EXPECT_FALSE(CutTool(s, 1)); }, 3},
      {"straighten", [](Spline& s) { EXPECT_TRUE(StraightenPoints(s, {6, 3})); }, 3},
      {"straighten a handle (refused)", [](Spline& s) { EXPECT_FALSE(StraightenPoints(s, {3, 4})); }, 3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Spline s = ThreeCurves();
    c.edit(s);
    EXPECT_EQ(s.CurveCount(), c.curves);
    ExpectConsistent(s);
  }
}

TEST(SplineEdit, DeletingAKeyTakesItsOwnPointsAndValues) {
  Spline first = ThreeCurves();
  DeleteCurve(first, 0);
  EXPECT_EQ(first.GetControlPoint(0), (Vec3{0, 0, 30}));  // the old second key
  EXPECT_EQ(first.FindChannel("Tilt")->values, (std::vector<float>{1, 2, 3}));
  Spline last = ThreeCurves();
  DeleteCurve(last, 9);
  EXPECT_EQ(last.GetControlPoint(last.ControlPointCount() - 1), (Vec3{0, 0, 60}));
  EXPECT_EQ(last.FindChannel("Tilt")->values, (std::vector<float>{0, 1, 2}));
}

TEST(SplineEdit, HandleModesFollowTheMovedPoint) {
  Spline s = ThreeCurves(ControlPointMode::Mirrored);
  // The handle is now (3, 0, 4) from its key at z 30, so the mirrored one goes to the key minus
  // that offset.
  SetControlPoint(s, 4, {3, 0, 34});  // key 1's outgoing handle
  EXPECT_EQ(s.GetControlPoint(2), (Vec3{-3, 0, 26}));
  // The key moves by (1, 1, 1) and both handles shift by the same amount, from (-3, 0, 26) to (-2,
  // 1, 27) and from (3, 0, 34) to (4, 1, 35).
  SetControlPoint(s, 3, {1, 1, 31});  // the key itself carries both handles
  EXPECT_EQ(s.GetControlPoint(2), (Vec3{-2, 1, 27}));
  EXPECT_EQ(s.GetControlPoint(4), (Vec3{4, 1, 35}));

  Spline a = ThreeCurves(ControlPointMode::Aligned);
  SetControlPoint(a, 4, {0, 6, 30});  // straight up: the incoming handle turns down, keeping its 10 m
  EXPECT_NEAR(a.GetControlPoint(2).y, -10, 1e-4f);
  EXPECT_NEAR(a.GetControlPoint(2).z, 30, 1e-4f);

  Spline f = ThreeCurves(ControlPointMode::Free);
  SetControlPoint(f, 4, {3, 0, 34});
  EXPECT_EQ(f.GetControlPoint(2), (Vec3{0, 0, 20}));
}

TEST(SplineEdit, AppendingAndMetadata) {
  Spline s = ThreeCurves();
  Spline stuck = s;
  stuck.MutablePoints()[8] = stuck.MutablePoints()[9];  // last two points coincide: no direction
  AddCurve(stuck);
  EXPECT_EQ(stuck.CurveCount(), 3);

  AddCurve(s);
  // The new last key lies 6 m beyond the old one at 90, along the direction in which the spline
  // ended.
  EXPECT_EQ(s.GetControlPoint(12), (Vec3{0, 0, 96}));
  EXPECT_EQ(s.FindChannel("Tilt")->values.back(), 3);  // past the end: the last value again

  EXPECT_FALSE(AddMetadata(s, 5));
  // This inserts channel values only: there are now six for five keys. An editor that calls it
  // must add the matching key as well, or the two fall out of step.
  EXPECT_TRUE(AddMetadata(s, 3));
  EXPECT_EQ(s.FindChannel("Tilt")->values, (std::vector<float>{0, 1, 1, 2, 3, 3}));
}

TEST(SplineEdit, CutAndSplitPutTheNewKeyOnTheSpline) {
  Spline s = ThreeCurves();
  Vec3 at = s.GetPoint(0.5f);
  ASSERT_TRUE(CutTool(s, 0.5f));
  EXPECT_EQ(s.GetControlPoint(6), at);
  // The new key copies the value of the key before it, 1, and does not take the 1.5 that lies
  // halfway between its neighbours.
  EXPECT_EQ(s.FindChannel("Tilt")->values, (std::vector<float>{0, 1, 1, 2, 3}));

  Spline split = ThreeCurves();
  AddCurve(split, 3);
  // Splitting at key 3 halves the curve from 30 to 60 m, so the new key is at 45 and its outgoing
  // handle half a metre further on.
  EXPECT_NEAR(Magnitude(split.GetControlPoint(6) - Vec3{0, 0, 45}), 0, 1e-3f);
  EXPECT_NEAR(Magnitude(split.GetControlPoint(7) - Vec3{0, 0, 45.5f}), 0, 1e-2f);
}

TEST(SplineEdit, StraighteningKeepsHeightsSpacingAndTheRestAttached) {
  Spline s = ThreeCurves(ControlPointMode::Free);
  SetControlPoint(s, 3, {8, 2, 30});
  SetControlPoint(s, 6, {-5, 4, 60});
  // The last key is not in the list given below. It must move with key 6, so its offset from that
  // key is recorded first.
  Vec3 restOffset = s.GetControlPoint(9) - s.GetControlPoint(6);
  // Spacing is measured on the ground: x runs from 8 to -5 and z from 30 to 60, giving 13 and 30,
  // about 32.7 m. Heights are left out, as straightening keeps them.
  float spacing = glm::length(Vec2{13, 30});
  ASSERT_TRUE(StraightenPoints(s, {0, 3, 6}));
  Vec3 k1 = s.GetControlPoint(3), k2 = s.GetControlPoint(6);
  EXPECT_NEAR(k1.y, 2, 1e-4f);
  EXPECT_NEAR(k2.y, 4, 1e-4f);
  EXPECT_NEAR(glm::length(Vec2{k2.x - k1.x, k2.z - k1.z}), spacing, 1e-3f);
  // On one line through the first key along its heading.
  Vec3 h = Normalize(Vec3{k1.x, 0, k1.z});
  Vec3 h2 = Normalize(Vec3{k2.x, 0, k2.z});
  EXPECT_NEAR(glm::dot(h, h2), 1, 1e-5f);
  EXPECT_NEAR(Magnitude(s.GetControlPoint(9) - s.GetControlPoint(6) - restOffset), 0, 1e-3f);
  ExpectConsistent(s);
}

TEST(SplineEdit, SmallHelpers) {
  Spline s = ThreeCurves();
  EXPECT_EQ(ExtremePoints(s).size(), 4u);
  EXPECT_EQ(IndexOfExtremePoint(s, {0, 0, 60.05f}, 0.1f), 6);
  // The axis named is ignored in the comparison, so being 5 m off in y still finds the key at z
  // 60.
  EXPECT_EQ(IndexOfExtremePoint(s, {0, 5, 60}, 0.1f, Axis::Y), 6);
  EXPECT_EQ(IndexOfExtremePoint(s, {0, 0, 45}, 0.1f), -1);
  EXPECT_FLOAT_EQ(LengthAlongAxis(s, Axis::Z), 90);
  EXPECT_FLOAT_EQ(LengthAlongAxis(s, Axis::Undefined), 0);

  Spline bare;
  // Only the direction of the vector counts: its length of 2 has no effect and the curve is 9 m
  // long.
  CreateInitial(bare, {2, 0, 0}, 9);
  EXPECT_EQ(bare.GetControlPoint(3), (Vec3{9, 0, 0}));
  bare.Channels().push_back({"Width", SplineChannel::Blend::Cubic, {5, 5}, 0.3f, 4});
  InsertMissingMetadata(bare);
  // A channel that is already there keeps its values; only absent ones are added, with one default
  // value for each of the two keys.
  EXPECT_EQ(bare.FindChannel("Width")->values, (std::vector<float>{5, 5}));
  ASSERT_TRUE(bare.FindChannel("HardLimitLeft"));
  EXPECT_EQ(bare.FindChannel("HardLimitLeft")->values, (std::vector<float>{30, 30}));

  ResetTangents(s, 3);
  // The outgoing handle is pulled in from 10 m to 1 m from its key.
  EXPECT_NEAR(Magnitude(s.GetControlPoint(4) - Vec3{0, 0, 31}), 0, 1e-4f);
  AlignTo(s, 3, KeyAlignment::NextKey);
  EXPECT_NEAR(s.GetControlPoint(2).x, 0, 1e-4f);
}

}  // namespace
}  // namespace dravik
