/*
 * Pins down the conventions of the vector and quaternion helpers: handedness, Euler order,
 * rounding, and the results for degenerate input. Rotations are mostly judged by the angle between
 * two of them or by where they send an axis, because q and -q are the same turn.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, AxesAreLeftHandedWithYUp) {
  ExpectNear(glm::cross(axis::UP, axis::FORWARD), axis::RIGHT);
  // Positive yaw turns +z towards +x: clockwise seen from above.
  ExpectNear(Euler(0, 90, 0) * axis::FORWARD, axis::RIGHT);
  // Positive pitch looks down.
  EXPECT_LT((Euler(30, 0, 0) * axis::FORWARD).y, 0);
}

TEST(Math, EulerRoundTripsInZxyOrder) {
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{80, 200, 5}, Vec3{0, 359, 0}, Vec3{300, 45, 170}}) {
    Quat q = Euler(e);
    // Compares turns and not angles: several sets of Euler angles describe one rotation, so the
    // numbers may come back different.
    float angle = Angle(q, Euler(EulerAngles(q)));
    EXPECT_LT(angle, 0.05f) << e.x << "," << e.y << "," << e.z;
  }
  // z is applied first, then x, then y.
  Quat composed = AngleAxis(20, axis::UP) * AngleAxis(10, axis::RIGHT) * AngleAxis(30, axis::FORWARD);
  EXPECT_LT(Angle(composed, Euler(10, 20, 30)), 0.01f);
}

TEST(Math, DegenerateInputsNeverGiveNaN) {
  Quat q = LookRotation(Vec3(0));
  EXPECT_FALSE(std::isnan(q.w));
  // Forward and the up hint are parallel here, so their cross product is zero and gives no right
  // axis.
  q = LookRotation(axis::UP, axis::UP);
  EXPECT_FALSE(std::isnan(q.w));
  ExpectNear(q * axis::FORWARD, axis::UP);
  EXPECT_EQ(Normalize(Vec3(0)), Vec3(0));
  EXPECT_FALSE(std::isnan(Normalize(Quat(0, 0, 0, 0)).w));
  ExpectNear(FromToRotation(axis::FORWARD, -axis::FORWARD) * axis::FORWARD, -axis::FORWARD);
}

TEST(Math, LookRotationFacesForward) {
  Vec3 dir = Normalize(Vec3{1, 0.3f, -2});
  ExpectNear(LookRotation(dir) * axis::FORWARD, dir);
  // Heading along -x stays upright.
  ExpectNear(LookRotation(-axis::RIGHT) * axis::UP, axis::UP);
}

TEST(Math, SlerpTakesTheShortWayAndClamps) {
  // From 10 to 350 degrees the short way is 20 degrees through 0, so the middle is the identity;
  // the long way would pass 180.
  Quat a = Euler(0, 10, 0), b = Euler(0, 350, 0);
  Quat mid = Slerp(a, b, 0.5f);
  EXPECT_LT(Angle(mid, IDENTITY), 0.05f);
  EXPECT_LT(Angle(Slerp(a, b, 2.0f), b), 0.05f);
}

TEST(Math, RoundsHalvesToEvenInSinglePrecision) {
  // In float 0.7f * 5 is exactly 3.5, and the tie goes to the even 4. In double the product stays
  // just below 3.5 and would give 3.
  EXPECT_EQ(RoundToInt(0.7f * 5), 4);
  EXPECT_EQ(RoundToInt(2.5f), 2);
  EXPECT_EQ(RoundToInt(3.5f), 4);
  EXPECT_EQ(RoundToInt(-2.5f), -2);
  EXPECT_EQ(RoundToInt(2.6f), 3);
}

TEST(Math, SmoothDampConvergesWithoutOvershootAndSurvivesZeroTime) {
  float velocity = 0, value = 0;
  for (int i = 0; i < 200; ++i) {
    value = SmoothDamp(value, 10, velocity, 0.3f, 1 / 60.0f);
    EXPECT_LE(value, 10.0f);
  }
  EXPECT_NEAR(value, 10, 0.01f);
  float v2 = 0;
  EXPECT_EQ(SmoothDamp(3.0f, 10.0f, v2, 0.3f, 0.0f), 3.0f);
  EXPECT_EQ(SmoothDamp(3.0f, 10.0f, v2, 0.0f, 0.1f), 10.0f);
  Vec3 vel(0);
  Vec3 r = SmoothDamp(Vec3(0), Vec3(1), vel, -1, 0.1f);
  EXPECT_FALSE(std::isnan(r.x));
}

}  // namespace
}  // namespace dravik
