// The age gate's verdict on each answer the phone's age check can give, through the desktop stand-in
// and the library's reading of its JSON.
#include <gtest/gtest.h>

#include "engine/core/main_thread.h"
#include "frontend/startup/age_gate_helper.h"
#include "platform/age_signals.h"

namespace dravik::testing {
namespace {

using Verdict = AgeGateHelper::Verdict;

AgeGroupResult Ask(DesktopAgeSignals& service) {
  TornvikAgeGroup library(service, false);
  std::optional<AgeGroupResult> got;
  library.CheckAgeSignals(AgeGateHelper::MINIMUM_AGE, [&](const AgeGroupResult& r) { got = r; });
  MainThread::RunPosted();
  EXPECT_TRUE(got);
  return got.value_or(AgeGroupResult{});
}

TEST(AgeGate, EachAgeGroupLeadsToItsVerdict) {
  struct Case {
    const char* answer;
    Verdict verdict;
  };
  const Case cases[] = {
      {"none", Verdict::Allowed},     // the rules do not apply
      {"adult", Verdict::Allowed},    // 18 and over, no upper bound
      {"unknown", Verdict::Allowed},  // the rules apply, but no range says under 18
      {"teen", Verdict::Denied},      // 13 to 17
      {"child", Verdict::Denied},     // 12 and under
      {"error", Verdict::Failed},
      {"transport", Verdict::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    DesktopAgeSignals service;
    auto answer = ParseAgeSignalsAnswer(c.answer);
    ASSERT_TRUE(answer);
    service.SetStandingAnswer(*answer);
    EXPECT_EQ(AgeGateHelper::Judge(Ask(service)), c.verdict);
    EXPECT_EQ(service.Checks(), 1);
    EXPECT_EQ(service.Initializations(), 1);
    EXPECT_FALSE(service.TestMode());
  }
  EXPECT_FALSE(ParseAgeSignalsAnswer("teenager"));
}

TEST(AgeGate, TheUpperBoundDecidesAtEighteenAndAFailureOnceIsAskedAgain) {
  DesktopAgeSignals service;
  // Status, lower and upper bound as the service gives them: an upper bound of 18 still denies.
  service.SetNextAgeSignalsResult(1, 16, 18, "");
  EXPECT_EQ(AgeGateHelper::Judge(Ask(service)), Verdict::Denied);
  service.SetNextAgeSignalsResult(5, 18, 21, "");
  EXPECT_EQ(AgeGateHelper::Judge(Ask(service)), Verdict::Allowed);
  // A range with no status means the rules do not apply, whatever it says.
  service.SetNextAgeSignalsResult(std::nullopt, 0, 12, "");
  EXPECT_EQ(AgeGateHelper::Judge(Ask(service)), Verdict::Allowed);

  service.SetStandingAnswer(AgeSignalsAnswer::ErrorOnce);
  auto failed = Ask(service);
  EXPECT_EQ(AgeGateHelper::Judge(failed), Verdict::Failed);
  ASSERT_TRUE(failed.error);
  EXPECT_EQ(failed.error->code, DesktopAgeSignals::ERROR_CODE);
  EXPECT_EQ(AgeGateHelper::Judge(Ask(service)), Verdict::Allowed);
  // A test hook beats the standing answer for one check.
  service.SetStandingAnswer(AgeSignalsAnswer::Child);
  service.SetNextAgeSignalsException(-3);
  EXPECT_EQ(Ask(service).error->code, -3);
  EXPECT_EQ(AgeGateHelper::Judge(Ask(service)), Verdict::Denied);
}

}  // namespace
}  // namespace dravik::testing
