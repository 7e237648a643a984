// The wrong-way drift offer: once, at the fifth wrong swipe, and never a race left paused.
#include <gtest/gtest.h>

#include "race/session/drift_invert_helper.h"
#include "race/session/race_seams.h"
#include "support/world_fixture.h"

namespace dravik::testing {
namespace {

class RecordingPause final : public RacePause {
 public:
  void PauseGame(bool pause, const std::string& source) override { calls.push_back({pause, source}); }
  bool GamePaused() const override { return !calls.empty() && calls.back().first; }
  std::vector<std::pair<bool, std::string>> calls;
};

class DriftInvertTest : public WorldTest {};

TEST_F(DriftInvertTest, TheFifthWrongSwipeMakesTheOfferOnce) {
  RecordingPause pause;
  RacePause::SetCurrent(&pause);
  auto helper = Object::Create("Helper")->Add<DriftInvertHelper>();
  for (int i = 0; i < 4; ++i) helper->RecordInvalidSwipe();
  EXPECT_TRUE(pause.calls.empty());
  EXPECT_FALSE(helper->InvertQueryDone());
  helper->RecordInvalidSwipe();
  EXPECT_TRUE(helper->InvertQueryDone());
  ASSERT_FALSE(pause.calls.empty());
  EXPECT_EQ(pause.calls.front(), (std::pair<bool, std::string>{true, "DriftInvertHelper"}));
  EXPECT_FALSE(pause.GamePaused()) << "without a page stack the pause is released at once";
  auto made = pause.calls.size();
  for (int i = 0; i < 5; ++i) helper->RecordInvalidSwipe();
  EXPECT_EQ(pause.calls.size(), made);
  EXPECT_EQ(helper->InvalidSwipes(), 10);
  RacePause::SetCurrent(nullptr);
}

}  // namespace
}  // namespace dravik::testing
