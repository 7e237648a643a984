#include <gtest/gtest.h>

#include "frontend/pages/mentor/mentor_dialog_page.h"
#include "frontend_fixture.h"

namespace dravik::testing {
namespace {

class MentorDialogTest : public FrontendTest {
 protected:
  MentorDialogTest() {
    LocalizationHelper::LoadTable(Language::English, "L1,One\nL2,Two\nL3,Three\nA,a\nB,b\n");
    mentor = Page::Create<MentorDialogPage>(
        {.id = "MENTOR_DIALOG", .type = PageType::Popup, .backButtonEnabled = false});
  }
  Ref<MentorDialogPage> Open() { return manager->Push<MentorDialogPage>("MENTOR_DIALOG"); }
  std::string Line() const { return mentor->ActiveLayout()->Prompter()->Text(); }

  Ref<MentorDialogPage> mentor;
};

TEST_F(MentorDialogTest, ThreeLinesCloseOnTheThirdContinueOnceTheCloseAnimationEnds) {
  int closed = 0;
  Open()->InitializeLarge("MENTOR_1", {"L1", "L2", "L3"}, "GENERAL_CONTINUE", [&] { ++closed; });
  EXPECT_EQ(mentor->Canvas()->sortingOrder, 501) << "over the dimmer, under lifted controls";
  EXPECT_EQ(Line(), "One");
  mentor->OnClick_Yes();  // while the first line still types
  EXPECT_EQ(Line(), "Two");
  StepSeconds(1);
  mentor->OnClick_Yes();
  EXPECT_EQ(Line(), "Three");
  mentor->OnClick_Yes();
  EXPECT_TRUE(manager->IsInStack({"MENTOR_DIALOG"})) << "the close animation runs first";
  mentor->OnClick_Yes();
  mentor->OnClick_Yes();
  StepSeconds(0.5);
  EXPECT_FALSE(manager->IsInStack({"MENTOR_DIALOG"}));
  EXPECT_EQ(closed, 1) << "taps during the close animation change nothing";
}

TEST_F(MentorDialogTest, SeveralMentorsShareTheLayoutAndAnEarlyCloseLeavesNothingQueued) {
  using Dialog = MentorDialogPage::MentorDialog;
  int closed = 0;
  Open()->InitializeMultipleMentors({Dialog{"M_A", {}, std::vector<std::string>{"A"}},
                                     Dialog{"M_B", {}, std::vector<std::string>{"B"}}, Dialog{"M_C", {}, std::nullopt}},
                                    "GENERAL_CONTINUE", [&] { ++closed; });
  EXPECT_EQ(mentor->ActiveMentors(), (std::vector<std::string>{"M_A", "M_B", "M_C"}));
  EXPECT_EQ(Line(), "a");
  mentor->OnClick_Yes();
  EXPECT_EQ(Line(), "b");
  EXPECT_EQ(mentor->ActiveLayout()->ActiveMentor(), 1);
  mentor->OnClick_Yes();
  StepSeconds(0.5);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(manager->IsInStack({"MENTOR_DIALOG"}));

  // A queue of dialogues closed from outside before its end does not play after the next opening.
  Open()->InitializeLargeMultiple({Dialog{"M_A", "GENERAL_CONTINUE", std::vector<std::string>{"L1", "L2"}},
                                   Dialog{"M_B", "GENERAL_CONTINUE", std::vector<std::string>{"L3"}}},
                                  {});
  EXPECT_EQ(mentor->RemainingDialogues(), 1u);
  manager->ClosePage(*mentor);
  EXPECT_EQ(mentor->RemainingDialogues(), 0u);
  EXPECT_EQ(mentor->RemainingLines(), 0u);
  bool answer = true;
  Open()->InitializeQuestion("M_A", "L1", "A", "GENERAL_YES", "GENERAL_NO", [&](bool yes) { answer = yes; });
  mentor->OnClick_No();
  EXPECT_FALSE(answer);
  EXPECT_FALSE(manager->IsInStack({"MENTOR_DIALOG"}));
}

}  // namespace
}  // namespace dravik::testing
