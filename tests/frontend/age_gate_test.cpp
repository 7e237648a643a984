// The age gate's verdict on each answer the phone's age check can give, through the desktop stand-in
// and the library's reading of its JSON.
#include <gtest/gtest.h>

#include "engine/core/main_thread.h"
#include "frontend/startup/age_gate_helper.h"
#include "platform/age_signals.h"

namespace dravik::testing {
namespace {

using Verdict = AgeGateHelper::Verdict;

AgeGroupResult Ask(TornvikAgeGroup& library) {
  std::optional<AgeGroupResult> got;
  library.CheckAgeSignals(AgeGateHelper::MINIMUM_AGE, [&](const AgeGroupResult& r) { got = r; });
  MainThread::RunPosted();
  EXPECT_TRUE(got);
  return got.value_or(AgeGroupResult{});
}

AgeGroupResult Ask(DesktopAgeSignals& service) {
  TornvikAgeGroup library(service, false);
  return Ask(library);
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
  // The library's test hooks set the next answer: status, lower and upper bound as the service gives
  // them. An upper bound of 18 still denies.
  TornvikAgeGroup library(service, true);
  EXPECT_TRUE(service.TestMode());
  library.SetTestResult(1, 16, 18, "2026-02-01");
  auto teen = Ask(library);
  EXPECT_EQ(AgeGateHelper::Judge(teen), Verdict::Denied);
  ASSERT_TRUE(teen.success);
  EXPECT_EQ(teen.success->ageLower, 16);
  library.SetTestResult(5, 18, 21, "");
  EXPECT_EQ(AgeGateHelper::Judge(Ask(library)), Verdict::Allowed);
  // A range with no status means the rules do not apply, whatever it says.
  library.SetTestResult(std::nullopt, 0, 12, "");
  EXPECT_EQ(AgeGateHelper::Judge(Ask(library)), Verdict::Allowed);
  // The hook answers once; then the standing answer again.
  service.SetStandingAnswer(AgeSignalsAnswer::Teen);
  library.SetTestException(-5);
  auto failed = Ask(library);
  EXPECT_EQ(AgeGateHelper::Judge(failed), Verdict::Failed);
  ASSERT_TRUE(failed.error);
  EXPECT_EQ(failed.error->code, -5);
  EXPECT_EQ(AgeGateHelper::Judge(Ask(library)), Verdict::Denied);
  service.SetStandingAnswer(AgeSignalsAnswer::None);
  // A disposed library asks nothing more.
  library.Dispose();
  int checks = service.Checks();
  library.SetTestException(-6);
  library.CheckAgeSignals(AgeGateHelper::MINIMUM_AGE, {});
  EXPECT_EQ(service.Checks(), checks);

  // The stand-in's "error-once" answer, chosen at launch: one failure, then the rules do not apply.
  service.SetStandingAnswer(AgeSignalsAnswer::ErrorOnce);
  auto once = Ask(service);
  EXPECT_EQ(AgeGateHelper::Judge(once), Verdict::Failed);
  ASSERT_TRUE(once.error);
  EXPECT_EQ(once.error->code, DesktopAgeSignals::ERROR_CODE);
  EXPECT_EQ(AgeGateHelper::Judge(Ask(service)), Verdict::Allowed);
}

}  // namespace
}  // namespace dravik::testing
