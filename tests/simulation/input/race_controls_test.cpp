// The race's finger input around the interface: a press on a button or picture is not driving input,
// a finger sliding on and off one lifts and puts down the race's touch, and nothing counts before the
// race has loaded its racers.
#include <gtest/gtest.h>

#include "simulation/input/in_game_debug_keys.h"
#include "simulation/input/race_controls.h"
#include "support/ui_fixture.h"

namespace dravik::testing {
namespace {

struct Recorder : ControlListener {
  void OnTouchDown(Vec2) override { events += "D"; }
  void OnTouchHeld(Vec2, Vec2) override { events += "h"; }
  void OnTouchUp(Vec2) override { events += "U"; }
  void OnSwipe(Vec2, int direction) override { events += direction < 0 ? "<" : ">"; }
  std::string events;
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

}  // namespace
}  // namespace dravik::testing
