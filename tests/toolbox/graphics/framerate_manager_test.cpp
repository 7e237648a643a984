#include "toolbox/graphics/framerate_manager.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "support/world_fixture.h"

namespace dravik {
namespace {

using Level = FramerateManager::Level;
using Source = FramerateManager::Source;

class FramerateTest : public testing::WorldTest {
 protected:
  FramerateTest() {
    world.AddSystem(&input);
    auto holder = Object::Create("Framerate");
    world.Scenes().KeepAcrossLoads(holder);
    manager = holder->Add<FramerateManager>();
    FramerateManager::PlugHost(60, [this](float rate) { this->rate = rate; });
    Step();
  }
  ~FramerateTest() override {
    FramerateManager::PlugHost(60, {});
    world.RemoveSystem(&input);
  }

  void Feed(InputEventKind kind, Key key = Key::Unknown) {
    input.Feed({.kind = kind, .position = {100, 100}, .time = clock.Now(), .key = key});
    Step();
  }

  Input input;
  Ref<FramerateManager> manager;
  float rate = 0;
};

// An idle screen drops to the minimum rate and later to the sleeping rate; the player's touch or back
// key brings the usual rate back in the frame it arrives, and a held touch keeps it however long it lasts.
TEST_F(FramerateTest, AnIdleScreenDropsToTheMinimumRateUntilThePlayerActs) {
  EXPECT_EQ(rate, 60);
  StepSeconds(FramerateManager::IDLE_SECONDS - 0.5);
  EXPECT_EQ(rate, 60);
  StepSeconds(1);
  EXPECT_EQ(rate, manager->RateOf(Level::Minimum));

  Feed(InputEventKind::FingerDown);
  EXPECT_EQ(rate, 60);
  StepSeconds(FramerateManager::IDLE_SECONDS * 2);
  EXPECT_EQ(rate, 60) << "a finger held down is not idle";
  Feed(InputEventKind::FingerUp);
  StepSeconds(FramerateManager::IDLE_SECONDS + 0.5);
  EXPECT_EQ(rate, manager->RateOf(Level::Minimum));

  StepSeconds(FramerateManager::SLEEP_SECONDS - FramerateManager::IDLE_SECONDS);
  EXPECT_EQ(rate, FramerateManager::SLEEP_RATE);

  Feed(InputEventKind::KeyDown, Key::Back);
  EXPECT_EQ(rate, 60);
}

// While a source holds a level the screen never goes idle, and the idle time starts afresh on release.
TEST_F(FramerateTest, AHeldLevelKeepsTheScreenAwake) {
  FramerateManager::ForceFramerateLevel(Source::Race, Level::Default);
  StepSeconds(FramerateManager::IDLE_SECONDS * 3);
  EXPECT_EQ(rate, 60);
  FramerateManager::ClearFramerateLevel(Source::Race);
  StepSeconds(FramerateManager::IDLE_SECONDS - 0.5);
  EXPECT_EQ(rate, 60);
  StepSeconds(1);
  EXPECT_EQ(rate, manager->RateOf(Level::Minimum));
}

}  // namespace
}  // namespace dravik
