/*
 * Takes the tooltip manager through appearing, visible, disappearing and hidden, by touches and by
 * direct Show and Hide calls. Requests go through the static functions, while the checks read the
 * state and the bubble of the instance that the fixture created. Settling between actions matters,
 * because a request is handled differently when the tooltip is visible and when it is on its way
 * out.
 */
#include <gtest/gtest.h>

#include "frontend/buttons/ui_button_data.h"
#include "frontend/widgets/tooltip/tooltip_manager.h"
#include "frontend_fixture.h"

namespace dravik::testing {
namespace {

class TooltipTest : public FrontendTest {
 protected:
  TooltipTest() {
    tooltips = TooltipManager::Create();
    UIButtonData::SetTooltips(Ref<ILockTooltips>(tooltips.Get()));
    Step();
  }
  // The registration is static and outlives the test, so it is cleared here; otherwise a later
  // button would still refer to this test's manager.
  ~TooltipTest() override { UIButtonData::SetTooltips({}); }
  // A touch that begins at the point, then a request from code in that frame, as a button does.
  void TouchAndShow(Vec2 at, const std::string& text, std::function<void()> onClose = {}) {
    // Show gets no position of its own, so the touch has to come first: the bubble is placed by
    // it. The release of this same touch does not close the tooltip again.
    Down(at);
    TooltipManager::Show(std::nullopt, text, std::move(onClose));
    Up(at);
  }
  void Settle() { StepSeconds(0.4); }
  TooltipManager::State State() const { return tooltips->CurrentState(); }
  Ref<TooltipManager> tooltips;
};

TEST_F(TooltipTest, ALockedButtonShowsItsReasonAndTheNextFinishedTouchClosesIt) {
  auto button = ui::Node(root).Add<ui::Button>("Locked").Anchor(ui::Align::Center).Size(400, 140);
  button->Owner().Add<ui::Image>();
  int clicks = 0;
  auto data = button->Owner().Add<UIButtonData>();
  data->lockTooltipTag = "LOCK_REASON";
  data->OnClick() += Callback<>([&] { ++clicks; });
  data->SetLock(true);

  Tap(CentreOf(button->OwnerRef()));
  EXPECT_EQ(clicks, 0) << "a locked button explains instead of acting";
  EXPECT_EQ(State(), TooltipManager::State::Appearing);
  EXPECT_EQ(tooltips->Tooltip()->textContent->Key(), "LOCK_REASON");
  EXPECT_TRUE(AndroidBackListener::IsRegistered(tooltips.Get()));
  Settle();
  EXPECT_EQ(State(), TooltipManager::State::Visible);

  Tap({100, 100});
  EXPECT_EQ(State(), TooltipManager::State::Disappearing);
  EXPECT_FALSE(AndroidBackListener::IsRegistered(tooltips.Get()));
  Settle();
  EXPECT_EQ(State(), TooltipManager::State::Hidden);
  EXPECT_FALSE(tooltips->canvas->Enabled());
}

TEST_F(TooltipTest, SwapsCloseTheOldFirstAndADroppedRequestLeavesTheBackKeyAlone) {
  std::vector<std::string> log;
  TouchAndShow({540, 800}, "A", [&] { log.push_back("closed A"); });
  Settle();
  // Repeating the key keeps the bubble but replaces its close action: "closed A" is never logged,
  // "closed A2" is.
  TooltipManager::Show(std::nullopt, "A", [&] { log.push_back("closed A2"); });
  EXPECT_EQ(State(), TooltipManager::State::Visible) << "the same content changes nothing";

  TooltipManager::Show(std::nullopt, "B", [&] { log.push_back("closed B"); });
  EXPECT_EQ(log, (std::vector<std::string>{"closed A2"})) << "the old close action runs before the new is kept";
  Settle();
  EXPECT_EQ(State(), TooltipManager::State::Visible);
  EXPECT_EQ(tooltips->Tooltip()->textContent->Key(), "B");

  Back();
  EXPECT_EQ(State(), TooltipManager::State::Disappearing);
  EXPECT_EQ(log, (std::vector<std::string>{"closed A2", "closed B"}));
  // Asked while it disappears: dropped, but its close action is kept; the back key is not taken.
  TooltipManager::Show(std::nullopt, "C", [&] { log.push_back("closed C"); });
  EXPECT_FALSE(AndroidBackListener::IsRegistered(tooltips.Get()));
  Settle();
  EXPECT_EQ(State(), TooltipManager::State::Hidden);
  TooltipManager::Hide();  // hidden: nothing to close
  // Hiding in the hidden state runs no close action, so the kept "closed C" does not show up here.
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TooltipTest, TheBubbleKeepsToTheScreenAndPointsAtTheFinger) {
  struct Case {
    Vec2 touch;
    float bubbleX;  // canvas units from the left
    TooltipObject::Positioning positioning;
  };
  // The bubble is 640 wide on a canvas of 1080. Centred on a touch at x 60 it would start at -260,
  // so its centre moves in to 320 plus the margin; at 1060 it would end at 1380 and moves back to
  // 760 minus the margin. At 540 it fits as it is.
  const float half = 320, margin = TooltipManager::DEFAULT_X_MARGIN;
  for (auto c : {Case{{60, 900}, half + margin, TooltipObject::Positioning::Above},
                 Case{{540, 900}, 540, TooltipObject::Positioning::Above},
                 Case{{1060, 1700}, 1080 - half - margin, TooltipObject::Positioning::Below}}) {
    TouchAndShow(c.touch, "TIP");
    auto body = tooltips->Tooltip()->TooltipBody()->AnchoredPosition();
    EXPECT_FLOAT_EQ(body.x, c.bubbleX) << c.touch.x;
    EXPECT_EQ(tooltips->Tooltip()->CurrentPositioning(), c.positioning) << c.touch.y;
    float arrowX = tooltips->Tooltip()->arrowsContainer->AnchoredPosition().x;
    // The arrow leans from the bubble's centre towards the finger, up to this limit; the 0.01
    // absorbs rounding.
    EXPECT_LE(std::abs(arrowX - body.x), TooltipObject::DEFAULT_TIP_SAFE_AREA + 0.01f);
    EXPECT_TRUE(tooltips->Tooltip()->upArrow->ActiveSelf() == (c.positioning == TooltipObject::Positioning::Below));
    Settle();
    // Closes the tooltip and waits, so that the next case opens from hidden instead of swapping a
    // visible bubble.
    Tap({540, 100});
    Settle();
  }
}

}  // namespace
}  // namespace dravik::testing
