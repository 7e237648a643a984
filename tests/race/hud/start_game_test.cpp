// The start game through a countdown: when the gauge comes in, what the revs do with and without a
// finger, the end at the launch and the result handed on.
#include <gtest/gtest.h>

#include "race/hud/gameplay_ui_root.h"
#include "race/hud/hud_fixture.h"
#include "race/hud/start_minigame.h"

namespace dravik {
namespace {

// The fixture ties a StartMinigameController to the gauge of a real HUD and puts the race into its
// countdown. A test begins the game, feeds it normalized revs through the static setter and steps
// time. The controller maps the revs to a scale, grades them, drives the gauge's alpha and its
// hints, and hands one result to the race when it ends.
class StartGameTest : public testing::HudTest {
 protected:
  StartGameTest() {
    hud = GameplayUIRoot::Create(false);
    game = Object::Create("StartGame")->Add<StartMinigameController>();
    game->rpmGauge = hud->Gauge();
    race.state = HudRace::State::Countdown;
    Step();
  }
  Ref<GameplayUIRoot> hud;
  Ref<StartMinigameController> game;
};

TEST_F(StartGameTest, GaugeComesInForTheLastSecondsAndTheRevsDecide) {
  game->BeginMinigame(5, 3, false);
  EXPECT_TRUE(StartMinigameController::Running());
  // Five seconds to the launch with the gauge due for the last three: it is still hidden at 1.9 s
  // and more than half faded in at 2.5 s.
  StepSeconds(1.9);
  EXPECT_EQ(hud->Gauge()->Owner().Get<ui::CanvasGroup>()->alpha, 0);
  StepSeconds(0.6);
  EXPECT_GT(hud->Gauge()->Owner().Get<ui::CanvasGroup>()->alpha, 0.5f);

  game->OnTouchDown({0, 0});
  EXPECT_TRUE(StartMinigameController::ThrottleEngaged());
  // The scale runs from 1000 to 10000, so 0.7 gives 1000 + 0.7 * 9000 = 7300.
  StartMinigameController::SetNormalizedRpm(0.7f);  // 7300 revs: the green band
  EXPECT_FLOAT_EQ(game->CurrentRevs(), 7300);
  EXPECT_EQ(game->CurrentResult(), StartMinigameController::MinigameResult::GreenArea);
  StartMinigameController::SetNormalizedRpm(1.2f);  // past the ceiling: at the red line
  EXPECT_FLOAT_EQ(game->CurrentRevs(), 10000);
  // Back to the green band, because the result is taken from the revs held at the end.
  StartMinigameController::SetNormalizedRpm(0.7f);

  game->EndMinigame(false);
  EXPECT_FALSE(StartMinigameController::Running());
  EXPECT_FLOAT_EQ(StartMinigameController::FinalResult(), 1);
  ASSERT_EQ(race.minigameResults.size(), 1u);
  EXPECT_FLOAT_EQ(race.minigameResults[0], 1);
  // Over: later revs change nothing, and a second end is ignored.
  StartMinigameController::SetNormalizedRpm(0.95f);
  EXPECT_FLOAT_EQ(game->CurrentRevs(), 7300);
  game->EndMinigame(false);
  EXPECT_EQ(race.minigameResults.size(), 1u);
  StepSeconds(1.5);
  EXPECT_EQ(hud->Gauge()->Owner().Get<ui::CanvasGroup>()->alpha, 0);
}

TEST_F(StartGameTest, IdleRevsWanderALittleOnlyWithTheFingerUp) {
  // No touch yet, so a normalized 0 may wander up to 225 above the idle 1000; the finger going
  // down pins it to exactly 1000.
  game->BeginMinigame(3, 3, false);
  float highest = 0;
  for (int i = 0; i < 120; ++i) {
    Step();
    StartMinigameController::SetNormalizedRpm(0);
    highest = std::max(highest, game->CurrentRevs());
  }
  EXPECT_GE(highest, 1000);
  EXPECT_LE(highest, 1225);
  game->OnTouchDown({0, 0});
  StartMinigameController::SetNormalizedRpm(0);
  EXPECT_FLOAT_EQ(game->CurrentRevs(), 1000);
}

TEST_F(StartGameTest, TheTaskEndsTheGameAtTheLaunchAndTheTutorialHints) {
  // The gauge's window of 10 s is longer than the 2 s countdown, so the gauge is due from the
  // start.
  game->BeginMinigame(2, 10, true);
  auto gauge = hud->Gauge();
  // 0.1 is 1900 revs, too few, and 0.9 is 9100, too many; only the hint that fits may be active.
  StartMinigameController::SetNormalizedRpm(0.1f);
  Step(3);
  EXPECT_TRUE(gauge->tutorialRevMore->ActiveSelf());
  StartMinigameController::SetNormalizedRpm(0.9f);
  Step(3);
  EXPECT_TRUE(gauge->tutorialRevLess->ActiveSelf());
  EXPECT_FALSE(gauge->tutorialRevMore->ActiveSelf());
  // Nobody calls EndMinigame here: the countdown running out must end the game, hand on one result
  // and take the hint away.
  StepSeconds(2.2);
  EXPECT_FALSE(StartMinigameController::Running());
  EXPECT_EQ(race.minigameResults.size(), 1u);
  EXPECT_FALSE(gauge->tutorialRevLess->ActiveSelf());
}

}  // namespace
}  // namespace dravik
