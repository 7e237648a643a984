#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace dravik {
namespace {

TEST(WorldClocks, ReadAboveZeroEvenWhenNoTimeHasPassed) {
  ManualClock clock;
  World world({.realClock = &clock, .wallClock = &clock});
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    Time::SetScale(scale);
    world.Frame();  // the clock has not moved
    EXPECT_GT(Time::Now(), 0);
    EXPECT_GT(Time::UnscaledNow(), 0);
    EXPECT_GT(Time::Realtime(), 0);
  }
  Time::SetScale(1);
  clock.Advance(0.5);
  world.Frame();
  EXPECT_DOUBLE_EQ(Time::Now(), 0.25);  // a frame is cut to 0.25 s
  EXPECT_DOUBLE_EQ(Time::Realtime(), 0.5);
}

}  // namespace
}  // namespace dravik
