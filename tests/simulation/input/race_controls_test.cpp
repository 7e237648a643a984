// The race's finger input: a press on a button or picture is not driving input, a finger sliding on
// and off one lifts and puts down the race's touch, nothing counts before the race has loaded its
// racers; swipes need fast horizontal travel over the last frames and come at most every 0.25 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "simulation/input/in_game_debug_keys.h"
#include "simulation/input/race_controls.h"
#include "support/ui_fixture.h"

namespace dravik::testing {
namespace {

struct Recorder : ControlListener {
  void OnTouchDown(Vec2) override {
    events += "D";
    sinceDownAtDown = RaceControls::TimeSinceLastTouchDown();
  }
  void OnTouchHeld(Vec2, Vec2) override { events += "h"; }
  void OnTouchUp(Vec2) override { events += "U"; }
  void OnSwipe(Vec2, int direction) override { events += direction < 0 ? "<" : ">"; }
  std::string events;
  double sinceDownAtDown = 0;
};

class RaceControlsTest : public UiTest {
 protected:
  RaceControlsTest() {
    controls = Object::Create("Controls")->Add<RaceControls>();
    Box("Pause", root, {540, 960}, {200, 200});
    RaceControls::Register(&listener);
    RaceControls::Register(&listener);  // once only
  }
  ~RaceControlsTest() override {
    RaceControls::Unregister(&listener);
    RaceControls::PlugRaceLoaded(nullptr);
  }
  std::string Take() { return std::exchange(listener.events, ""); }

  Ref<RaceControls> controls;
  Recorder listener;
};

TEST_F(RaceControlsTest, PressesOnTheInterfaceAreNotDrivingInput) {
  Down({540, 960});
  EXPECT_EQ(Take(), "") << "a press on the pause button";
  Move({545, 1300});
  EXPECT_EQ(Take(), "D") << "the finger slid off it";
  Move({548, 1310});
  EXPECT_EQ(Take(), "h");
  Move({548, 1000});
  EXPECT_EQ(Take(), "U") << "slid onto the button";
  Move({548, 1400});
  EXPECT_EQ(Take(), "D") << "and off again";
  Up({548, 1400});
  EXPECT_EQ(Take(), "U");
}

TEST_F(RaceControlsTest, NothingCountsBeforeTheRaceHasLoaded) {
  bool loaded = false;
  RaceControls::PlugRaceLoaded([&] { return loaded; });
  Down({200, 300});
  Move({210, 300});
  EXPECT_EQ(Take(), "");
  EXPECT_EQ(RaceControls::TimeSinceLastTouchDown(), std::numeric_limits<double>::infinity());
  loaded = true;
  Move({215, 300});
  EXPECT_EQ(Take(), "D");
}

TEST_F(RaceControlsTest, SwipesNeedFastTravelOverThreeFramesAndComeBeforeThatFramesHeldOrUp) {
  // 420 dpi: a pad of 525 px, so the last three frames must travel more than 78 px.
  input.SetDpi(420);
  EXPECT_EQ(RaceControls::GetDpadPixels(), 525);
  EXPECT_EQ(RaceControls::TimeSinceLastSwipe(), std::numeric_limits<double>::infinity());
  struct Case {
    std::vector<float> moves;  // x travel per frame; the last one in the release frame when released
    bool releaseOnLast;
    const char* events;
  } cases[] = {
      {{-27, -27, -26}, false, "Dhh<hU"},  // 80 px to the left
      {{-25, -25, -25}, false, "DhhhU"},   // 75 px is not enough
      {{30, 30, 30}, true, "Dhh>U"},       // a flick ending as the finger lifts
  };
  for (const auto& c : cases) {
    Vec2 at{600, 1500};
    Down(at);
    for (size_t i = 0; i < c.moves.size(); ++i) {
      at.x += c.moves[i];
      if (c.releaseOnLast && i + 1 == c.moves.size())
        Up(at);
      else
        Move(at);
    }
    if (!c.releaseOnLast) Up(at);
    EXPECT_EQ(Take(), c.events);
    StepSeconds(0.5);
  }

  // A finger that keeps moving fast swipes again only once 0.25 s have passed: 30 frames of 1/60 s.
  Vec2 at{1000, 1500};
  Down(at);
  for (int i = 0; i < 30; ++i) {
    at.x -= 30;
    Move(at);
  }
  Up(at);
  std::string events = Take();
  EXPECT_EQ(std::count(events.begin(), events.end(), '<'), 2) << events;
  EXPECT_EQ(std::count(events.begin(), events.end(), 'h'), 30) << "a swipe does not end the touch";
}

TEST_F(RaceControlsTest, DuringATouchDownTheTimeIsSinceThePreviousOne) {
  Down({200, 300});
  EXPECT_EQ(listener.sinceDownAtDown, std::numeric_limits<double>::infinity());
  Up({200, 300});
  StepSeconds(0.3);
  Down({200, 300});
  EXPECT_NEAR(listener.sinceDownAtDown, 0.3 + 2.0 / 60, 1e-3) << "stamped after the listeners ran";
  EXPECT_NEAR(RaceControls::TimeSinceLastTouchDown(), 0, 1e-9);
}

}  // namespace
}  // namespace dravik::testing
