// The tutorial's finger hint: gestures fire once, the fade runs on real time, and only when hidden.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "race/hud/finger_hint.h"
#include "race/hud/gameplay_ui_root.h"
#include "race/hud/hud_fixture.h"

namespace dravik {
namespace {

using Mode = FtueFingerUI::FingerMode;

class FingerHintTest : public testing::HudTest {
 protected:
  // The time scale is global. Resetting it here restores normal speed even when an assertion ends
  // the slow-motion test early.
  ~FingerHintTest() override { Time::SetScale(1); }
  Ref<FtueFingerUI> hint = FtueFingerUI::Create(ui::Node(root));
};

TEST_F(FingerHintTest, SameGestureAgainFiresNothingButClearsTheFlags) {
  hint->Show(Mode::Swipe);
  EXPECT_EQ(hint->LastTrigger(), "Swipe");
  hint->SetCorrect(true);
  EXPECT_EQ(hint->LastTrigger(), "Correct");
  hint->SetFastFade(true);
  int fired = hint->TriggerCount();
  hint->Show(Mode::Swipe);
  // Comparing the count catches a repeated trigger of whatever name, while the flags below must
  // still be reset by the same call.
  EXPECT_EQ(hint->TriggerCount(), fired);
  EXPECT_FALSE(hint->Correct());
  EXPECT_FALSE(hint->FastFade());
  hint->Show(Mode::DoubleTapSlow);
  EXPECT_EQ(hint->LastTrigger(), "DoubleTapSlow");
}

TEST_F(FingerHintTest, FastFadeTakesAThirdOfARealSecondInSlowMotion) {
  hint->Show(Mode::Tap);
  // The hand has to be fully visible first, so that the fade starts from 1.
  Step();
  EXPECT_EQ(hint->HandAlpha(), 1);
  Time::SetScale(0.01f);
  hint->Show(Mode::Hidden);
  hint->SetFastFade(true);
  // An even fade over a third of a second leaves about 1 - 0.2 * 3 = 0.4 here and nothing after
  // 0.4 seconds. On scaled time only 0.002 seconds would have passed and the hand would still be
  // almost opaque.
  StepSeconds(0.2);
  EXPECT_GT(hint->HandAlpha(), 0);
  EXPECT_LT(hint->HandAlpha(), 0.6f);
  StepSeconds(0.2);
  EXPECT_EQ(hint->HandAlpha(), 0);
}

TEST_F(FingerHintTest, UndefinedKeepsTheHandShowing) {
  hint->Show(Mode::Drag);
  // Undefined is not a request to hide: 1.5 seconds later the hand is still at full alpha.
  hint->Show(Mode::Undefined);
  StepSeconds(1.5);
  EXPECT_EQ(hint->HandAlpha(), 1);
}

TEST_F(FingerHintTest, TrackHintsMapToGestures) {
  EXPECT_EQ(GameplayUIRoot::FingerModeFor(FingerHint::SwipeLeft), Mode::Swipe);
  EXPECT_EQ(GameplayUIRoot::FingerModeFor(FingerHint::Hold), Mode::Down);
  EXPECT_EQ(GameplayUIRoot::FingerModeFor(FingerHint::None), Mode::Hidden);
  EXPECT_EQ(GameplayUIRoot::FingerModeFor(FingerHint::DoubleTap), Mode::DoubleTap);
}

}  // namespace
}  // namespace dravik
