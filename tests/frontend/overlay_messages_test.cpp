// The overlay above the pages: its toast stays hidden until a perk fires, and buffered actions run once
// their condition holds, checked about once a second.
#include <gtest/gtest.h>

#include "frontend/widgets/overlay_messages.h"
#include "support/ui_fixture.h"

namespace dravik::testing {
namespace {

class OverlayMessagesTest : public UiTest {
 protected:
  OverlayMessagesTest() { overlay = OverlayMessages::Create(); }
  ~OverlayMessagesTest() override {
    if (overlay) Object::Destroy(overlay->OwnerRef());
  }
  Ref<OverlayMessages> overlay;
};

TEST_F(OverlayMessagesTest, TheToastIsHiddenUntilAPerkFires) {
  Step();
  ASSERT_TRUE(overlay->perkActivation);
  EXPECT_FALSE(overlay->perkActivation->IsShowing());
  // A perk the static data does not know (none is loaded here) shows nothing and leaves nothing behind.
  overlay->DisplayPerkActivation("PERK_UNKNOWN");
  overlay->DisplayPerkActivation("");
  Step();
  EXPECT_FALSE(overlay->perkActivation->IsShowing());
  EXPECT_EQ(overlay->BufferedCount(), 0u);
}

TEST_F(OverlayMessagesTest, TheActivatedStateHidesTheToastAtItsEnd) {
  Step();
  auto toast = overlay->perkActivation;
  toast->Owner().SetActive(true);
  toast->Owner().Get<Animator>()->Play(UIPerkActivation::STATE_ACTIVATED);
  StepSeconds(UIPerkActivation::SHOW_SECONDS - 0.5);
  EXPECT_TRUE(toast->IsShowing());
  StepSeconds(1);
  EXPECT_FALSE(toast->IsShowing());
}

TEST_F(OverlayMessagesTest, ABufferedActionWaitsForItsCondition) {
  bool ready = false;
  int runs = 0;
  overlay->BufferAction([&] { return ready; }, [&] { ++runs; });
  StepSeconds(2.5);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(overlay->BufferedCount(), 1u);
  ready = true;
  StepSeconds(1.5);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(overlay->BufferedCount(), 0u);
}

}  // namespace
}  // namespace dravik::testing
