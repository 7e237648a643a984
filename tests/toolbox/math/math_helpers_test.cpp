/*
 * Checks small value types and pure helper functions by comparing them with results worked out by
 * hand. Nothing is shared between the tests: each builds its own objects. Where a helper has a
 * limit, such as a full ring, an empty list or a zero rate, the case at that limit is checked next
 * to the ordinary one.
 */
#include <gtest/gtest.h>

#include "toolbox/ext/array_util.h"
#include "toolbox/ext/string_extension.h"
#include "toolbox/math/algorithms.h"
#include "toolbox/math/bit_mask.h"
#include "toolbox/math/scrolling_array.h"
#include "toolbox/math/smooth_float.h"

namespace dravik {
namespace {

TEST(SmoothFloat, FollowsClampsAndSnaps) {
  SmoothFloat free;
  EXPECT_EQ(free.Value(), 0);
  free.Update(10, 0.5f, 0.1f);
  EXPECT_GT(free.Value(), 0);
  EXPECT_LT(free.Value(), 10);
  // Smoothing alone would only approach the target; the exact comparison after these 200 updates
  // needs the final snap to 10.
  for (int i = 0; i < 200; ++i) free.Update(10, 0.5f, 0.1f);
  EXPECT_EQ(free.Value(), 10);  // snapped, not just close
  EXPECT_TRUE(free.IsSmoothingDone());

  // The clamped range is 0 to 1: a start of 3 becomes 1, and a target of -5 becomes 0.
  SmoothFloat clamped(0.2f, 3, true);  // start value clamped too
  EXPECT_EQ(clamped.Value(), 1);
  clamped.Update(-5, 0.1f);
  EXPECT_EQ(clamped.Target(), 0);
  EXPECT_GE(clamped.Value(), 0);
  // Forcing a value also moves the target and stops the motion, so neither speed nor distance is
  // left over.
  clamped.ForceValue(0.5f);
  EXPECT_EQ(clamped.Velocity(), 0);
  EXPECT_EQ(clamped.Diff(), 0);

  SmoothFloat limited(0.1f, 0, false, 1);  // at most 1 unit a second
  // At 1 unit a second, half a second allows a move of 0.5 at most; the small extra is for float
  // rounding.
  limited.Update(100, 0.5f);
  EXPECT_LE(limited.Value(), 0.5f + 1e-4f);
  SmoothFloat instant(-1, 0);  // a negative time counts as 0: jumps
  instant.Update(4, 0.1f);
  EXPECT_EQ(instant.Value(), 4);
}

TEST(ScrollingArray, KeepsTheLatestOldestFirst) {
  ScrollingArray<int> ring(3);
  ring.Add(1);
  ring.Add(2);
  EXPECT_EQ(ring.Length(), 2u);
  EXPECT_EQ(ring[0], 1);
  ring.Add(3);
  // The fourth value overwrites the oldest in a ring of three, leaving 2, 3, 4, and index 0 moves
  // on to the 2.
  ring.Add(4);
  EXPECT_EQ(ring.Length(), 3u);
  EXPECT_EQ(ring[0], 2);
  EXPECT_EQ(ring[2], 4);
  EXPECT_THROW(ring[3], std::out_of_range);
  // Fill sets the entries to 9, whereas Clear empties the ring but keeps its capacity.
  ring.Fill(9);
  EXPECT_EQ(ring[0], 9);
  ring.Clear();
  EXPECT_EQ(ring.Length(), 0u);
  EXPECT_EQ(ring.Capacity(), 3u);
}

enum class Flag { A, B, C, D };

TEST(BitMask, FlagsAndTheLowByte) {
  BitMask<Flag> m;
  m.SetBits(true, {Flag::A, Flag::C});
  // Each flag takes the bit of its enum value: A is bit 0 and C is bit 2, which gives 0b101.
  EXPECT_EQ(m.Mask(), 0b101u);
  EXPECT_TRUE(m.HasBits({Flag::A, Flag::C}));
  // All the flags asked for must be set, so B alone makes this false, and an empty request is
  // true.
  EXPECT_FALSE(m.HasBits({Flag::A, Flag::B}));
  EXPECT_TRUE(m.HasBits({}));
  m.SetBits(false, {Flag::A});
  EXPECT_EQ(m.Mask(), 0b100u);
  // Entry i of the array sets bit i: entries 0, 1 and 3 give 1 + 2 + 8, or 0b1011.
  bool values[] = {true, true, false, true};
  m.SetValues(values);
  EXPECT_EQ(m.Mask(), 0b1011u);
  EXPECT_EQ(BitMask<Flag>(0x1FFu).BitMask8(), 0xFF);
}

TEST(Algorithms, Formulas) {
  // The curve runs between the two middle values: position 0 gives the second and position 1 the
  // third.
  EXPECT_FLOAT_EQ(Algorithms::CubicInterpolate(0, 1, 2, 3, 0), 1);
  EXPECT_FLOAT_EQ(Algorithms::CubicInterpolate(0, 1, 2, 3, 1), 2);
  EXPECT_FLOAT_EQ(Algorithms::CubicInterpolate(0, 1, 2, 3, 0.5f), 1.5f);
  // At a reference rate of 60, a thirtieth of a second is two frames: 1 - 0.5 * 0.5 = 0.75.
  EXPECT_FLOAT_EQ(Algorithms::FramerateIndependent_LerpCoeff(0.5f, 1.0f / 30, 60), 0.75f);  // two frames' worth
  EXPECT_EQ(Algorithms::FramerateIndependent_LerpCoeff(0.5f, 0.1f, 0), 0);
  // The tolerance is relative: 1 in 1000000 passes, while 0 against 1e-30 fails although the gap
  // is tiny.
  EXPECT_TRUE(Algorithms::NearlyEqual(1000000, 1000001, 1e-5f));
  EXPECT_FALSE(Algorithms::NearlyEqual(1, 1.1f, 1e-5f));
  EXPECT_TRUE(Algorithms::NearlyEqual(0, 0, 1e-5f));
  EXPECT_FALSE(Algorithms::NearlyEqual(0, 1e-30f, 1e-5f));
}

TEST(ArrayUtil, ListsAndTexts) {
  std::vector<int> a{1, 2, 3}, b{3, 4, 1};
  // With true, repeated values are dropped and the first occurrence keeps its place; with false,
  // all six remain.
  EXPECT_EQ(ArrayUtil::CombineLists<int>(true, {a, b}), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ArrayUtil::CombineLists<int>(false, {a, b}).size(), 6u);
  // The three dots count towards the limit, so 8 leaves room for five letters.
  EXPECT_EQ(ArrayUtil::Ext_Shorten("Hello world", 8), "Hello...");
  EXPECT_EQ(ArrayUtil::Ext_Shorten("Hello", 5), "Hello");
  EXPECT_EQ(ArrayUtil::Ext_Shorten("Ünïcödé racer", 7), "Ünïc...");  // whole characters
  EXPECT_EQ(ArrayUtil::GetIntArray(3, 5), (std::vector<int>{3, 4, 5}));
  EXPECT_TRUE(ArrayUtil::GetIntArray(5, 3).empty());
  EXPECT_EQ(ArrayUtil::Ext_Print(std::vector<int>{1, 2}, ", "), "1, 2");

  Random random(3);
  std::vector<int> deck = ArrayUtil::GetIntArray(0, 9), shuffled = deck;
  ArrayUtil::Ext_Shuffle(shuffled, random);
  EXPECT_NE(shuffled, deck);
  // Sorting the shuffled deck back to the original shows that no entry was lost or doubled.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, deck);
  EXPECT_FALSE(ArrayUtil::Ext_RandomEntry(std::vector<int>{}, random));

  EXPECT_TRUE(StringExtension::Ext_IsUpperCase("GENERAL_CLOSE 2"));
  EXPECT_FALSE(StringExtension::Ext_IsUpperCase("General"));
  EXPECT_FALSE(StringExtension::Ext_IsUpperCase(""));
}

}  // namespace
}  // namespace dravik
