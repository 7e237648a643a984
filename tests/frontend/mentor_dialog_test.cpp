/*
 * Plays the mentor dialog from opening to close in several layouts, and the tutorial page beside
 * it. Open pushes the one registered page and an Initialize call fills it; OnClick_Yes then moves
 * to the next line or speaker, and after the last line starts a close animation, so tests step
 * time before they expect the page off the stack. OnClick_No on a question takes it off at once.
 * The portrait test skips the page and drives a bare MentorDialogItem, and the bubble test moves
 * the box through ButtonRegistry highlights.
 */
#include <gtest/gtest.h>

#include "frontend/buttons/ui_bank.h"
#include "frontend/ftue/button_registry.h"
#include "frontend/pages/mentor/mentor_dialog_page.h"
#include "frontend/popups/tutorial_page.h"
#include "frontend_fixture.h"

namespace dravik::testing {
namespace {

class MentorDialogTest : public FrontendTest {
 protected:
  MentorDialogTest() {
    // Each row maps a key to its text, so a dialog given L1 is expected to read One.
    LocalizationHelper::LoadTable(Language::English, "L1,One\nL2,Two\nL3,Three\nA,a\nB,b\n");
    mentor = Page::Create<MentorDialogPage>(
        {.id = "MENTOR_DIALOG", .type = PageType::Popup, .backButtonEnabled = false});
  }
  Ref<MentorDialogPage> Open() { return manager->Push<MentorDialogPage>("MENTOR_DIALOG"); }
  // The prompter gives the whole line even while it is still being typed out, so no wait is needed
  // before reading it.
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
  // M_C has no lines: it joins the cast but does not speak, so two taps finish the dialog: a, then
  // b with speaker index 1, then the close.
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
  // The first dialogue is already playing and no longer counts, which leaves the one of M_B.
  EXPECT_EQ(mentor->RemainingDialogues(), 1u);
  manager->ClosePage(*mentor);
  EXPECT_EQ(mentor->RemainingDialogues(), 0u);
  EXPECT_EQ(mentor->RemainingLines(), 0u);
  // Starts as true so that a callback that never ran would fail the check below.
  bool answer = true;
  Open()->InitializeQuestion("M_A", "L1", "A", "GENERAL_YES", "GENERAL_NO", [&](bool yes) { answer = yes; });
  mentor->OnClick_No();
  EXPECT_FALSE(answer);
  EXPECT_FALSE(manager->IsInStack({"MENTOR_DIALOG"}));
}

TEST_F(MentorDialogTest, ARetryDialogThatOpensDuringTheCloseAnimationStaysOpen) {
  int closed = 0;
  MakePage("POPUP_RETRY", PageType::Popup);
  Open()->InitializeLarge("MENTOR_1", {"L1"}, "GENERAL_CONTINUE", [&] { ++closed; });
  mentor->OnClick_Yes();  // the close animation starts
  // From here the mentor is no longer the topmost page, so closing whatever is on top when the
  // animation ends would take the retry popup away instead.
  ASSERT_NE(manager->Push("POPUP_RETRY"), nullptr);
  StepSeconds(0.5);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(manager->IsInStack({"MENTOR_DIALOG"}));
  EXPECT_TRUE(manager->IsInStack({"POPUP_RETRY"})) << "the mentor closed itself, not the dialog over it";
  EXPECT_EQ(manager->TopmostPage()->PageId(), "POPUP_RETRY");
}

TEST_F(MentorDialogTest, TheRewardsLayoutShowsOneCardPerRewardAndANewOpeningReplacesThem) {
  using enum ResourceType;
  Open()->InitializeRewards("MENTOR_1", "L1", "GENERAL_CONTINUE", {},
                            {ResourceValue::Create(SoftCurrency, "100"), ResourceValue::Create(HardCurrency, "5")});
  EXPECT_EQ(mentor->ActiveLayoutId(), MentorLayout::Rewards);
  EXPECT_EQ(Line(), "One");
  ASSERT_EQ(mentor->ActiveRewards().size(), 2u);
  // This reference does not keep the card alive: it turns false once the card is destroyed, which
  // the last check relies on.
  auto first = mentor->ActiveRewards()[0];
  manager->ClosePage(*mentor);
  Open()->InitializeRewards("MENTOR_1", "L2", "GENERAL_CONTINUE", {}, {ResourceValue::Create(SoftCurrency, "7")});
  Step();
  EXPECT_EQ(mentor->ActiveRewards().size(), 1u);
  EXPECT_FALSE(first) << "the cards of the last opening are gone";
}

TEST_F(MentorDialogTest, ANewCastStartsFromThePlaceholderAndUnusedPortraitsHide) {
  auto layout = ui::Node(root).Child("Layout");
  auto item = layout.With<MentorDialogItem>();
  for (int i = 0; i < 3; ++i) {
    auto image = layout.Child("Portrait" + std::to_string(i)).With<ui::Image>();
    image->SetColor(Color::White().WithAlpha(0));
    item->imageMentor.push_back(image);
  }
  ui::Sprite ulva{.texture = UIBank::WhiteTexture(), .pixelMax = {4, 4}};
  item->ulvaMentorImage = ulva;
  DatabaseNPC ulvaRow{.id = "MENTOR_1", .name = "A"};
  DatabaseNPC stranger{.id = "M_B", .name = "B"};  // its portrait never streams in
  // Fills all three slots with a known face first, so that a leftover would show in the loop
  // below.
  item->Initialize(MentorLayout::MultipleMentors, {&ulvaRow, &ulvaRow, &ulvaRow}, {}, {}, false, {});
  for (auto& p : item->imageMentor) ASSERT_EQ(p->GetSprite(), ulva);

  for (auto layout : {MentorLayout::Large, MentorLayout::MultipleMentors}) {
    SCOPED_TRACE(static_cast<int>(layout));
    // One stranger for three slots: each slot, used or not, must fall back to the placeholder and
    // stay transparent.
    item->Initialize(layout, {&stranger}, {}, {}, false, {});
    Step();
    for (auto& p : item->imageMentor) {
      EXPECT_EQ(p->GetSprite(), item->MentorPlaceholder()) << "no earlier face under the new name";
      EXPECT_FLOAT_EQ(p->GetColor().a, 0.0f);
    }
    item->ChangeActiveMentor(stranger, 0);
    for (auto& p : item->imageMentor) EXPECT_FLOAT_EQ(p->GetColor().a, 0.0f);
    // Puts the known face back so the next layout also starts with something to replace; without
    // it the second pass would find the placeholders already there.
    item->Initialize(layout, {&ulvaRow, &ulvaRow, &ulvaRow}, {}, {}, false, {});
  }
  // A shorter cast leaves the third slot hidden, also when the speaker changes.
  item->Initialize(MentorLayout::MultipleMentors, {&ulvaRow, &ulvaRow}, {}, {}, false, {});
  item->ChangeActiveMentor(ulvaRow, 1);
  EXPECT_FLOAT_EQ(item->imageMentor[0]->GetColor().a, 1.0f);
  EXPECT_FLOAT_EQ(item->imageMentor[1]->GetColor().a, 1.0f);
  EXPECT_FLOAT_EQ(item->imageMentor[2]->GetColor().a, 0.0f);
}

TEST_F(MentorDialogTest, TheSmallBubbleGoesUnderAHighTargetOverALowOneAndOntoItsRoot) {
  auto ftue = ButtonRegistry::Create();
  // The position given is that of the pivot, so pivotY decides which part of the 100 high target
  // sits at y. EDGE hangs from 1277.2 down to 1177.2: its own point is above 0.66 of 1920, which
  // is 1267.2, but its middle at 1227.2 is not. LOW reaches from 275 to 375.
  auto spot = [&](const std::string& id, float y, float pivotY) {
    auto node = ui::Node(root).Child(id);
    node.Free().Anchor(ui::Align::BottomLeft).Pivot(0.5f, pivotY).Size(200, 100).At(300, y);
    auto data = node.With<UIHighlightData>();
    data->id = id;
    data->Initialize();
    return data;
  };
  // The target's own point decides, not its middle: this one's top stands just over two thirds up.
  auto edge = spot("EDGE", 0.66f * 1920 + 10, 1);
  auto low = spot("LOW", 300, 0.25f);
  Open()->InitializeSmall("MENTOR_1", {"L1"}, true, {});
  Step();
  auto box = mentor->ActiveLayout()->contentRoot;
  float x = box->ScreenRect().Center().x;
  auto place = [&](const char* id) {
    // The earlier target is cleared first, since a record replaced without a clear would leave it
    // raised.
    ftue->ClearHighlight();
    ftue->SetHighlight(id, {}, false, false);
    Step();
    ui::EnsureLayout();
    EXPECT_NEAR(box->ScreenRect().Center().x, x, 0.5f) << "the bubble keeps its x";
    return box->ScreenRect();
  };
  EXPECT_NEAR(place("EDGE").max.y, edge->RectTransform()->ScreenRect().min.y, 0.5f) << "under a high target";
  EXPECT_NEAR(place("LOW").min.y, low->RectTransform()->ScreenRect().max.y, 0.5f) << "over a low one";

  auto anchor = ui::Node(root).Child("BubbleRoot");
  anchor.Free().Anchor(ui::Align::BottomLeft).Pivot(0.5f, 0.5f).Size(10, 10).At(700, 900);
  // LOW is still highlighted, so the bubble has to pick up the new root on the next step without a
  // new highlight; this time its x moves as well.
  low->mentorDialogRoot = anchor.GetRect();
  Step();
  ui::EnsureLayout();
  EXPECT_NEAR(box->ScreenRect().Center().x, anchor.GetRect()->ScreenRect().Center().x, 0.5f);
  EXPECT_NEAR(box->ScreenRect().Center().y, anchor.GetRect()->ScreenRect().Center().y, 0.5f);
  ftue->ClearHighlight();
  Step();
  EXPECT_EQ(box->AnchoredPosition(), mentor->ActiveLayout()->DefaultPosition());
}

TEST_F(MentorDialogTest, TutorialPagesStepThroughAndTheLastNextCloses) {
  LocalizationHelper::LoadTable(Language::English, "T,Title\nD1,First\nD2,Second\n");
  Page::Create<TutorialPage>({.id = "TUTORIAL", .type = PageType::Popup});
  int closed = 0;
  auto page = manager->Push<TutorialPage>("TUTORIAL");
  ASSERT_TRUE(page);
  // The second picture never comes: its page keeps the spinner and shows no picture.
  page->Initialize("T", {"", "no/such/picture"}, {"D1", "D2"}, [&] { ++closed; });
  Step(3);
  ASSERT_EQ(page->Dots().size(), 2u);
  EXPECT_FALSE(page->buttonPrev->Interactable());
  EXPECT_EQ(page->textDescription->Key(), "D1");
  EXPECT_FLOAT_EQ(page->Dots()[0]->GetColor().a, 1.0f);
  EXPECT_FLOAT_EQ(page->Dots()[1]->GetColor().a, 0.5f);
  page->OnClick_Next();
  EXPECT_TRUE(page->buttonPrev->Interactable());
  EXPECT_EQ(page->textDescription->Key(), "D2");
  EXPECT_TRUE(page->spinner->ActiveSelf());
  EXPECT_FLOAT_EQ(page->image->GetColor().a, 0.0f);
  // Next on the last page closes at once: no time is stepped before the checks, unlike with the
  // mentor dialog.
  page->OnClick_Next();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(manager->IsInStack({"TUTORIAL"}));
}

TEST_F(MentorDialogTest, TheBackdropFadesInOnlyOverAMainCamerasView) {
  // Looked up on each call, so that it reflects the layout active at that moment.
  auto backdrop = [&] { return mentor->ActiveLayout()->bgImage; };
  Open()->InitializeLarge("MENTOR_1", {"L1"}, "GENERAL_CONTINUE", [] {});
  StepSeconds(0.5);
  ASSERT_TRUE(backdrop());
  EXPECT_FALSE(backdrop()->Enabled()) << "no camera: nothing to veil";
  mentor->OnClick_Yes();
  StepSeconds(1);
  ASSERT_FALSE(manager->IsInStack({"MENTOR_DIALOG"}));

  // The camera is added after the first dialog has closed, so the second opening is the one that
  // finds it.
  Object::Create("Camera")->Add<Camera>();
  Open()->InitializeLarge("MENTOR_1", {"L1"}, "GENERAL_CONTINUE", [] {});
  StepSeconds(0.5);
  EXPECT_TRUE(backdrop()->Enabled());
  EXPECT_FLOAT_EQ(backdrop()->Alpha(), MentorDialogItem::DIMMER_ALPHA);
}

}  // namespace
}  // namespace dravik::testing
