// A world on a manual clock, for tests that step frames by hand.
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace dravik::testing {

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() : world({.realClock = &clock, .wallClock = &clock, .seed = 7}) {
    world.Scenes().Register("Test", [](Scene&) {});
    world.Scenes().LoadNow("Test");
  }

  // Runs frames of the given length.
  void Step(int frames = 1, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) {
      clock.Advance(seconds);
      world.Frame();
    }
  }
  void StepSeconds(double seconds, double frame = 1.0 / 60.0) { Step(static_cast<int>(std::lround(seconds / frame)), frame); }

  ManualClock clock;
  World world;
};

}  // namespace dravik::testing
