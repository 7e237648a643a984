// Game time. Scaled time is constant within a frame; inside a fixed step the frame time reads as the
// fixed step. Real time ignores the time scale. A time scale of 0 runs no fixed step.
#pragma once

#include <cstdint>

namespace dravik {

struct TimeState {
  double time = 0;          // scaled seconds since start, advanced once a frame
  double unscaledTime = 0;  // unscaled seconds since start, advanced once a frame
  double realtime = 0;      // real seconds since start, read from the real clock
  double fixedTime = 0;     // scaled seconds at the current fixed step
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 1.0f / 45.0f;
  float timeScale = 1;
  float maximumDeltaTime = 0.25f;  // a longer frame is cut to this
  float fixedAlpha = 0;             // how far the frame lies between the last fixed step and the next
  uint64_t frameCount = 0;
  uint64_t fixedStepCount = 0;
  bool inFixedStep = false;
};

// Reads and sets the current world's time. The three clocks read above 0 at all times (at least
// CLOCK_FLOOR before any time has passed), since game code takes 0 as "unset".
class Time {
 public:
  static float Delta();          // the fixed step inside a fixed step
  static float UnscaledDelta();
  static float FixedDelta();
  static void SetFixedDelta(float seconds);  // down to 1/4500 s
  static float Scale();
  static void SetScale(float scale);
  static constexpr double CLOCK_FLOOR = 1e-6;  // seconds
  static double Now();           // scaled game time
  static double UnscaledNow();
  static double Realtime();      // real seconds since start
  static uint64_t FrameCount();
  static bool InFixedStep();
  static float FixedAlpha();
};

}  // namespace dravik
