// The race HUD's feedback messages on a stepped world: the large messages' queue, the two star rows,
// and the lessons' request to clear the screen.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "race/results/feedback_root.h"
#include "support/world_fixture.h"

namespace dravik::testing {
namespace {

class FeedbackRootTest : public WorldTest {
 protected:
  FeedbackRootTest() { root = FeedbackRoot::Create(ui::Node::Root("FeedbackUI", 10), false); }
  ~FeedbackRootTest() override { Object::Destroy(root->OwnerRef()); }

  std::optional<std::string> Shown() const {
    auto shown = root->ShownLargeMessage();
    return shown ? std::optional(shown->second) : std::nullopt;
  }
  float RowY(int row) const {
    return root->Owner().Find("StarMessages/Message" + std::to_string(row))->Get<ui::Rect>()->AnchoredPosition().y;
  }

  Ref<FeedbackRoot> root;
};

// A new message waits while each one before it is cancelled in turn, 0.4 s apart: one still waiting
// never shows, and one shown alone goes after a second.
TEST_F(FeedbackRootTest, LargeMessagesReplaceEachOtherInTurn) {
  root->ShowLargeMessage(true, std::nullopt, "FIRST", 1);
  Step(1);
  EXPECT_EQ(Shown(), "FIRST") << "with nothing before it, it shows at once";
  root->ShowLargeMessage(true, std::nullopt, "SECOND", 2);
  root->ShowLargeMessage(false, std::nullopt, "THIRD", 0);
  StepSeconds(0.3);
  EXPECT_EQ(Shown(), "FIRST") << "the first keeps the screen until it is cancelled";
  std::vector<std::string> seen;
  for (int i = 0; i < 90; ++i) {
    Step(1);
    if (auto s = Shown(); s && (seen.empty() || seen.back() != *s)) seen.push_back(*s);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"FIRST", "THIRD"})) << "the second never shows";
  EXPECT_FALSE(Shown()) << "a message shows for a second";

  // Two at once: the first shows and the next follows 0.4 s later, not 0.8.
  root->ShowLargeMessage(true, std::nullopt, "A", 1);
  root->ShowLargeMessage(true, std::nullopt, "B", 1);
  Step(1);
  EXPECT_EQ(Shown(), "A");
  StepSeconds(0.42);
  EXPECT_EQ(Shown(), "B");
}

// A star row opening over the large messages sends them back, also one that has yet to show.
TEST_F(FeedbackRootTest, AStarRowSendsTheLargeMessagesBack) {
  root->ShowLargeMessage(true, std::nullopt, "FIRST", 1);
  root->ShowLargeMessage(true, std::nullopt, "WAITING", 1);
  Step(1);
  EXPECT_FALSE(root->LargeMessageInBackground());
  ASSERT_TRUE(root->CreateStarMessage(1, "FEEDBACK_DRIFT"));
  Step(1);
  EXPECT_TRUE(root->LargeMessageInBackground());
  StepSeconds(0.45);
  EXPECT_EQ(Shown(), "WAITING");
  EXPECT_TRUE(root->LargeMessageInBackground()) << "asked while it waited, it shows in the background";
}

// The slow-motion lessons clear the large messages through the race's feedback slot.
TEST_F(FeedbackRootTest, ALessonClearsTheLargeMessages) {
  ASSERT_EQ(RaceFeedback::Current(), static_cast<RaceFeedback*>(root.Get()));
  root->ShowLargeMessage(true, std::nullopt, "FEEDBACK_BOOST", 1);
  Step(1);
  ASSERT_TRUE(Shown());
  RaceFeedback::Current()->HideMessages();
  StepSeconds(0.15);
  EXPECT_FALSE(Shown());
}

// Two rows: a third message finds none free; when the top one goes, the second moves up over 0.3 s.
TEST_F(FeedbackRootTest, StarRowsStackAndMoveUp) {
  EXPECT_TRUE(root->CreateStarMessage(1, "FEEDBACK_DRIFT"));
  EXPECT_FALSE(root->CreateStarMessage(1, "FEEDBACK_DRIFT")) << "one message to an id";
  EXPECT_TRUE(root->CreateStarMessage(6, "FEEDBACK_LANDING"));
  EXPECT_FALSE(root->CreateStarMessage(7, "FEEDBACK_LAUNCH")) << "no free row";
  EXPECT_EQ(root->ActiveRows(), 2);
  float second = RowY(1);
  EXPECT_LT(second, RowY(0)) << "the second row is under the first";

  root->HideStarMessage(1, 0.2f);
  StepSeconds(0.1);
  root->SetStarMessageStars(1, 1, true);  // revived while hiding
  StepSeconds(0.3);
  EXPECT_EQ(root->ActiveRows(), 2);
  root->HideStarMessage(1, 0.2f);
  StepSeconds(0.1);
  root->SetStarMessageStars(1, 0, false);  // cleared stars do not revive it
  StepSeconds(0.12);
  Step(1);
  EXPECT_EQ(root->ActiveRows(), 1);
  StepSeconds(0.15);
  EXPECT_GT(RowY(1), second);
  EXPECT_LT(RowY(1), RowY(0)) << "still on its way";
  StepSeconds(0.2);
  EXPECT_NEAR(RowY(1), RowY(0), 1e-3f) << "it took the top row";
  EXPECT_TRUE(root->CreateStarMessage(7, "FEEDBACK_LAUNCH")) << "a row is free again";
}

// The general area stacks its own two rows beside the star area's, and leaves the large messages where
// they are.
TEST_F(FeedbackRootTest, SwitchingTheHudOffClearsEveryRowAndItComesBackEmpty) {
  ASSERT_TRUE(root->CreateStarMessage(1, "FEEDBACK_DRIFT"));
  ASSERT_TRUE(root->CreateSmallMessage(1, "FEEDBACK_DRIFT"));
  ASSERT_TRUE(root->CreateSmallMessage(2, "FEEDBACK_LANDING"));
  Step(1);
  root->Owner().SetActive(false);
  root->Owner().SetActive(true);
  EXPECT_EQ(root->ActiveRows(), 0);
  EXPECT_EQ(root->ActiveSmallRows(), 0);
  EXPECT_FALSE(root->Owner().Find("StarMessages/Message0")->ActiveSelf());
  // Both rows are free again, from the top.
  EXPECT_TRUE(root->CreateSmallMessage(3, "FEEDBACK_LAUNCH"));
  EXPECT_TRUE(root->CreateSmallMessage(4, "FEEDBACK_LAUNCH"));
  EXPECT_TRUE(root->CreateStarMessage(2, "FEEDBACK_DRIFT"));
  Step(1);
  EXPECT_NEAR(RowY(0), 0, 1e-3f);
}

TEST_F(FeedbackRootTest, TheGeneralAreaHoldsTwoRowsOfItsOwn) {
  root->ShowLargeMessage(true, std::nullopt, "FIRST", 1);
  Step(1);
  EXPECT_TRUE(root->CreateSmallMessage(1, "FEEDBACK_DRIFT"));
  EXPECT_TRUE(root->CreateStarMessage(1, "FEEDBACK_DRIFT")) << "the same id in the other area";
  EXPECT_TRUE(root->CreateSmallMessage(2, "FEEDBACK_LANDING"));
  EXPECT_FALSE(root->CreateSmallMessage(3, "FEEDBACK_LAUNCH")) << "no free row";
  EXPECT_EQ(root->ActiveSmallRows(), 2);
  EXPECT_EQ(root->ActiveRows(), 1);
  root->HideSmallMessage(1, 0);
  Step(1);
  EXPECT_EQ(root->ActiveSmallRows(), 1);
  EXPECT_TRUE(root->HasSmallMessage(2));
  EXPECT_TRUE(root->HasStarMessage(1));
}

// Each showing draws one of the splash pictures, every one of them in time; a mistake shakes about its
// place, a feat stands still; the stars pop in one after another, 0.04 s apart.
TEST_F(FeedbackRootTest, LargeMessagesVaryTheirSplashShakeOnMistakesAndStaggerTheirStars) {
  std::set<int32_t> splashes;
  for (int i = 0; i < 30; ++i) {
    root->ShowLargeMessage(i % 2 == 0, std::nullopt, "M", 0);
    Step(1);
    splashes.insert(root->ShownSplash());
    Vec2 offset = root->LargeMessageOffset();
    if (i % 2 == 0) {
      EXPECT_EQ(offset, Vec2(0)) << i;
    } else {
      EXPECT_LE(std::abs(offset.x), FeedbackRoot::SHAKE);
      EXPECT_LE(std::abs(offset.y), FeedbackRoot::SHAKE);
    }
    StepSeconds(1.1);
  }
  EXPECT_EQ(splashes, (std::set<int32_t>{0, 1, 2}));
  std::set<float> shakes;
  root->ShowLargeMessage(false, std::nullopt, "OOPS", 0);
  for (int i = 0; i < 5; ++i) {
    Step(1);
    shakes.insert(root->LargeMessageOffset().x);
  }
  EXPECT_GT(shakes.size(), 1u) << "it moves from frame to frame";
  StepSeconds(1.1);

  root->ShowLargeMessage(true, std::nullopt, "THREE", 3);
  Step(1);
  EXPECT_EQ(root->ShownLargeStars(), 1);
  std::vector<int32_t> counts;
  for (int i = 0; i < 8; ++i) {
    StepSeconds(0.01);
    if (counts.empty() || counts.back() != root->ShownLargeStars()) counts.push_back(root->ShownLargeStars());
  }
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 3}));
}

// A cleared screen cancels only the message on show, and only when it is not already going: one still
// waiting for its turn shows then, and an earlier cancel keeps its time.
TEST_F(FeedbackRootTest, ClearingTheScreenLeavesAWaitingMessageItsTurn) {
  root->ShowLargeMessage(true, std::nullopt, "A", 1);
  root->ShowLargeMessage(true, std::nullopt, "B", 1);  // A goes in 0.4 s, B shows then
  Step(1);
  root->HideMessages();
  StepSeconds(0.2);
  EXPECT_EQ(Shown(), "A") << "its cancel was running already";
  StepSeconds(0.25);
  EXPECT_EQ(Shown(), "B");
  StepSeconds(0.5);
  EXPECT_EQ(Shown(), "B") << "it was waiting when the screen was cleared";
  root->HideMessages();
  StepSeconds(0.15);
  EXPECT_FALSE(Shown());
}

// Both areas stand at the orientation's height and keep their own x.
TEST_F(FeedbackRootTest, TheMessageAreasStandAtTheOrientationsHeight) {
  auto landscape = FeedbackRoot::Create(ui::Node::Root("FeedbackUILandscape", 10), true);
  for (const char* area : {"StarMessages", "Messages"}) {
    EXPECT_EQ(root->Owner().Find(area)->Get<ui::Rect>()->AnchoredPosition().y, FeedbackRoot::AREA_Y_PORTRAIT) << area;
    EXPECT_EQ(landscape->Owner().Find(area)->Get<ui::Rect>()->AnchoredPosition(), Vec2(0, FeedbackRoot::AREA_Y_LANDSCAPE))
        << area;
  }
  EXPECT_EQ(root->Owner().Find("Messages")->Get<ui::Rect>()->AnchoredPosition().x, 0);
  Object::Destroy(landscape->OwnerRef());
}

// A row comes in, shrinks away within its hide delay and grows back to full size when stars return
// meanwhile; a star pops in once when it fills, again only after it was an outline.
TEST_F(FeedbackRootTest, RowsShowHideAndReturnToFullSizeAndStarsPopInOnce) {
  ASSERT_TRUE(root->CreateStarMessage(1, "FEEDBACK_DRIFT"));
  auto row = root->Owner().Find("StarMessages/Message0");
  auto group = row->Get<ui::CanvasGroup>();
  ASSERT_TRUE(group);
  auto star = [&](int i) { return row->Find("Line/Star" + std::to_string(i)); };
  Step(1);
  EXPECT_LT(group->alpha, 1) << "coming in";
  StepSeconds(FeedbackRoot::ROW_SHOW + 0.05);
  EXPECT_FLOAT_EQ(group->alpha, 1);

  root->SetStarMessageStars(1, 1, true);
  EXPECT_TRUE(star(0)->ActiveSelf());
  EXPECT_EQ(star(0)->Get<ui::Text>()->GetColor(), theme::palette::ACCENT) << "filled";
  EXPECT_TRUE(star(1)->ActiveSelf());
  EXPECT_EQ(star(1)->Get<ui::Text>()->GetColor(), theme::palette::LINE) << "outlined";
  EXPECT_FALSE(star(2)->ActiveSelf()) << "hidden";
  Step(1);
  EXPECT_LT(star(0)->LocalScale().x, 1) << "it pops in";
  StepSeconds(FeedbackRoot::STAR_POP + 0.05);
  EXPECT_FLOAT_EQ(star(0)->LocalScale().x, 1);
  root->SetStarMessageStars(1, 1, false);
  Step(1);
  EXPECT_FLOAT_EQ(star(0)->LocalScale().x, 1) << "filled already: no second pop";
  root->SetStarMessageStars(1, 0, true);  // an outline again
  root->SetStarMessageStars(1, 1, false);
  Step(1);
  EXPECT_LT(star(0)->LocalScale().x, 1) << "filled after an outline, it pops again";

  root->HideStarMessage(1, 0.3f);
  StepSeconds(0.15);
  EXPECT_TRUE(root->HasStarMessage(1));
  EXPECT_LT(group->alpha, 0.9f) << "shrinking away";
  EXPECT_LT(row->LocalScale().x, 1);
  root->SetStarMessageStars(1, 2, false);
  StepSeconds(0.3);
  EXPECT_TRUE(root->HasStarMessage(1)) << "revived before its delay was up";
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_FLOAT_EQ(row->LocalScale().x, 1);
  root->HideStarMessage(1, 0.3f);
  StepSeconds(0.35);
  EXPECT_FALSE(root->HasStarMessage(1));
  EXPECT_FALSE(row->ActiveSelf());
}

// A crash plays one of its three sounds, the third too: the game's draw is over the whole range.
TEST_F(FeedbackRootTest, TheGamesDrawCoversTheWholeRange) {
  auto hooks = ControlFeedbackSystem::DefaultHooks();
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) seen.insert(hooks.random(1, 3));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

}  // namespace
}  // namespace dravik::testing
