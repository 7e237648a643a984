// Pausing: named sources, the saved time scale and fixed step, which races the menu stops, and a
// hidden pause button after the finish.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "race/hud/gameplay_ui_root.h"
#include "race/hud/pause_hud.h"
#include "race/hud/hud_fixture.h"

namespace dravik {
namespace {

class PauseTest : public testing::HudTest {
 protected:
  PauseTest() { race.state = HudRace::State::Race; }
  ~PauseTest() override {
    // The registry outlives races: leave none behind for the next test.
    for (const auto& source : std::vector<std::string>(PauseHUD::PauseSources())) PauseHUD::PauseGame(false, source);
    Time::SetScale(1);
    Time::SetFixedDelta(1.0f / 45.0f);
  }
};

TEST_F(PauseTest, LastReleaseRestoresScaleAndStepOfTheFirstPause) {
  // The tutorial's slow motion scales both together.
  Time::SetScale(0.2f);
  Time::SetFixedDelta(0.2f / 45.0f);
  PauseHUD::PauseGame(true, PauseHUD::ID_DRIFTINVERT);
  PauseHUD::PauseGame(true, PauseHUD::ID_PAUSEHUD);
  PauseHUD::PauseGame(true, PauseHUD::ID_PAUSEHUD);
  EXPECT_EQ(PauseHUD::PauseSources().size(), 2u);
  EXPECT_EQ(Time::Scale(), 0);
  PauseHUD::PauseGame(false, PauseHUD::ID_PAUSEHUD);
  EXPECT_TRUE(PauseHUD::GamePaused());
  EXPECT_EQ(Time::Scale(), 0);
  PauseHUD::PauseGame(false, PauseHUD::ID_GAMESESSION);  // never registered: no effect
  EXPECT_EQ(Time::Scale(), 0);
  PauseHUD::PauseGame(false, PauseHUD::ID_DRIFTINVERT);
  EXPECT_FALSE(PauseHUD::GamePaused());
  EXPECT_FLOAT_EQ(Time::Scale(), 0.2f);
  EXPECT_FLOAT_EQ(Time::FixedDelta(), 0.2f / 45.0f);
}

TEST_F(PauseTest, NothingPausesAfterTheFinishOrWithoutARace) {
  race.state = HudRace::State::RaceFinished;
  PauseHUD::PauseGame(true, PauseHUD::ID_PAUSEHUD);
  EXPECT_FALSE(PauseHUD::GamePaused());
  EXPECT_EQ(Time::Scale(), 1);
  HudRace::SetCurrent(nullptr);
  PauseHUD::PauseGame(true, PauseHUD::ID_PAUSEHUD);
  EXPECT_FALSE(PauseHUD::GamePaused());
}

TEST_F(PauseTest, MenuStopsTheClockInCareerAndTutorialOnly) {
  auto hud = GameplayUIRoot::Create(false);
  Step();
  struct Case {
    GameMode mode;
    bool stops;
  };
  for (auto c : {Case{GameMode::Career, true}, Case{GameMode::FTUE, true}, Case{GameMode::Event, false}, Case{GameMode::PvP, false}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    race.mode = c.mode;
    hud->Pause()->OnClick_ToggleMenu();
    EXPECT_TRUE(hud->Pause()->MenuOpen());
    EXPECT_EQ(Time::Scale() == 0, c.stops);
    hud->Pause()->OnClick_ToggleMenu();
    EXPECT_FALSE(hud->Pause()->MenuOpen());
    EXPECT_EQ(Time::Scale(), 1);
  }
}

TEST_F(PauseTest, QuitLeavesNoSourceBehind) {
  auto hud = GameplayUIRoot::Create(false);
  Step();
  hud->Pause()->OnClick_ToggleMenu();
  ASSERT_TRUE(PauseHUD::GamePaused());
  hud->Pause()->OnClick_Quit();
  EXPECT_FALSE(PauseHUD::GamePaused());
  EXPECT_EQ(race.aborted, 1);
  EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(PauseTest, HiddenPauseButtonTakesNoTouch) {
  auto hud = GameplayUIRoot::Create(false);
  Step(2);
  auto button = hud->Pause()->Owner().Find("ButtonPause")->Get<ui::Rect>();
  Vec2 at = button->ScreenRect().Center();
  Tap(at);
  EXPECT_TRUE(hud->Pause()->MenuOpen());
  hud->Pause()->OnClick_ToggleMenu();
  // After the finish the button is hidden; a touch where it was must not open the menu (and its quit).
  race.state = HudRace::State::RaceFinished;
  Step(2);
  EXPECT_EQ(hud->Pause()->Alpha(), 0);
  Tap(at);
  EXPECT_FALSE(hud->Pause()->MenuOpen());
  EXPECT_EQ(race.aborted, 0);
}

}  // namespace
}  // namespace dravik
