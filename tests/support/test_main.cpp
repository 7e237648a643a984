// Test entry point: every test fails if the engine caught an exception that the test did not expect.
#include <gtest/gtest.h>

#include "engine/core/errors.h"

namespace {
class UnexpectedExceptionCheck : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { dravik::ResetCaughtExceptionCount(); }
  void OnTestEnd(const testing::TestInfo&) override {
    EXPECT_EQ(dravik::CaughtExceptionCount(), 0) << "the engine caught an exception that the test did not expect";
  }
};
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new UnexpectedExceptionCheck);
  return RUN_ALL_TESTS();
}
