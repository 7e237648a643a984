/*
 * Takes the rating prompt through its ways out and counts the store review flows that start:
 * rating starts one only if a token was given, and declining leads to a report stage in the same
 * dialog, which a new showing leaves again.
 */
#include <gtest/gtest.h>

#include "frontend/popups/two_stage_rating_page.h"
#include "frontend_fixture.h"

namespace dravik::testing {
namespace {

class RatingPromptTest : public FrontendTest {
 protected:
  RatingPromptTest() {
    page = Page::Create<TwoStageRatingPromptPage>({.id = "TWOSTAGE_RATING", .type = PageType::Popup});
    // The counter is static and would carry over from the test before.
    DesktopReviewPrompt::flowsLaunched = 0;
  }
  // Put back here so that a failed check cannot leave tokens refused for later tests.
  ~RatingPromptTest() override { DesktopReviewPrompt::refuseTokens = false; }
  Ref<TwoStageRatingPromptPage> page;
};

TEST_F(RatingPromptTest, RatingLaunchesTheReviewOnlyWithTheStoresToken) {
  manager->Push("TWOSTAGE_RATING");
  EXPECT_TRUE(page->ReviewInfoReady());
  page->onClick_Rate();
  EXPECT_EQ(manager->Depth(), 0);
  EXPECT_EQ(DesktopReviewPrompt::flowsLaunched, 1);

  DesktopReviewPrompt::refuseTokens = true;
  manager->Push("TWOSTAGE_RATING");
  EXPECT_FALSE(page->ReviewInfoReady());
  page->onClick_Rate();
  EXPECT_EQ(manager->Depth(), 0);
  EXPECT_EQ(DesktopReviewPrompt::flowsLaunched, 1) << "no token, no review flow";
}

TEST_F(RatingPromptTest, DecliningTurnsToTheReportStageAndAShowingStartsOverAtTheFirst) {
  manager->Push("TWOSTAGE_RATING");
  page->onClick_Decline();
  EXPECT_TRUE(page->RateToReport());
  EXPECT_EQ(manager->Depth(), 1);
  page->onClick_Close();
  EXPECT_EQ(manager->Depth(), 0);
  manager->Push("TWOSTAGE_RATING");
  EXPECT_FALSE(page->RateToReport());
  page->onClick_Report();
  EXPECT_EQ(manager->Depth(), 0);
  EXPECT_EQ(DesktopReviewPrompt::flowsLaunched, 0);
}

}  // namespace
}  // namespace dravik::testing
