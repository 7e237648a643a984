/*
 * Checks time formatting and conversion against a clock the fixture controls, then a repeating
 * action stepped frame by frame. The action is tied to a target component: it runs while the
 * target is enabled and goes away once the target is destroyed.
 */
#include <gtest/gtest.h>

#include "support/world_fixture.h"
#include "toolbox/time/recurring_action.h"
#include "toolbox/time/time_utils.h"

namespace dravik {
namespace {

using TimeTest = testing::WorldTest;

TEST_F(TimeTest, TextsAndConversions) {
  // The fraction .75 must be cut, not rounded up. A day's offset then adds 86400.
  clock.SetUtc(1'800'000'000.75);
  EXPECT_EQ(TimeUtils::GetUnixTimestampSeconds(), 1'800'000'000);
  EXPECT_EQ(TimeUtils::GetUnixTimestampSeconds(TimeUtils::DaysToSeconds(1)), 1'800'086'400);
  EXPECT_EQ(TimeUtils::GetFormattedSmallTime(61.25f), "1:01.250");
  EXPECT_EQ(TimeUtils::GetFormattedSmallTime(754.5f), "12:34.500");
  // The sign is turned round: a positive difference prints a minus.
  EXPECT_EQ(TimeUtils::GetFormattedTimeDifference(1.5f), "- 1.500");
  EXPECT_EQ(TimeUtils::GetFormattedTimeDifference(-0.25f), "+ 0.250");
  EXPECT_EQ(TimeUtils::MillisToFormattedEventTime(61250), "1:01.250");
  // Zero counts as no time, just like an empty value.
  EXPECT_EQ(TimeUtils::MillisToFormattedEventTime(0), "-:--.---");
  EXPECT_EQ(TimeUtils::MillisToFormattedEventTime(std::nullopt), "-:--.---");
  EXPECT_EQ(TimeUtils::FloatTimeToLong(1.2345f), 1234);
  // Infinity has no integer value, so a fixed result is expected.
  EXPECT_EQ(TimeUtils::FloatTimeToLong(INFINITY), INT32_MIN);
  EXPECT_FLOAT_EQ(TimeUtils::LongTimeToFloat(1500), 1.5f);
}

class Target : public Component {};

TEST_F(TimeTest, RecurringActionRunsFirstFrameThenEachInterval) {
  auto target = Object::Create("T")->Add<Target>();
  int runs = 0;
  RecurringAction::Create(target, 1.0f, [&] { ++runs; });
  // 0.125 is exact in binary, so eight steps add up to exactly one second.
  Step(1, 0.125);
  EXPECT_EQ(runs, 1);
  Step(7, 0.125);
  EXPECT_EQ(runs, 1);
  Step(1, 0.125);  // 1 s after the first run
  EXPECT_EQ(runs, 2);
  Time::SetScale(0);  // unscaled time still moves it
  Step(8, 0.125);
  EXPECT_EQ(runs, 3);
  Time::SetScale(1);
  target->SetEnabled(false);
  // Two seconds pass while disabled, yet enabling brings one run, not a backlog.
  Step(16, 0.125);
  EXPECT_EQ(runs, 3);
  target->SetEnabled(true);
  Step(1, 0.125);
  EXPECT_EQ(runs, 4);
  // Taken before the destroy, because only the component goes and its object is still needed for
  // the last check.
  auto owner = target->OwnerRef();
  Object::Destroy(Ref<Component>(target));
  Step(1, 0.1);
  EXPECT_FALSE(owner->Get<RecurringAction>());  // removed itself
}

}  // namespace
}  // namespace dravik
