/*
 * Reads and sets the clocks of the current world, which World::Frame advances. Each call looks
 * that world up anew and throws if there is none.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/world.h"

namespace dravik {

static TimeState& T() { return World::Get().Timing(); }

float Time::Delta() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::UnscaledDelta() { return T().inFixedStep ? T().fixedDeltaTime : T().unscaledDeltaTime; }
float Time::FixedDelta() { return T().fixedDeltaTime; }
// A value of 0 becomes 1/4500, which keeps World::Frame from dividing by zero.
void Time::SetFixedDelta(float seconds) { T().fixedDeltaTime = std::clamp(seconds, 1.0f / 4500.0f, 1.0f); }
float Time::Scale() { return T().timeScale; }
// A negative scale becomes 0, so game time never runs backwards.
void Time::SetScale(float scale) { T().timeScale = std::max(0.0f, scale); }
double Time::Now() { return std::max(T().inFixedStep ? T().fixedTime : T().time, CLOCK_FLOOR); }
double Time::UnscaledNow() { return std::max(T().unscaledTime, CLOCK_FLOOR); }
double Time::Realtime() { return std::max(T().realtime, CLOCK_FLOOR); }
uint64_t Time::FrameCount() { return T().frameCount; }
bool Time::InFixedStep() { return T().inFixedStep; }
float Time::FixedAlpha() { return T().fixedAlpha; }

}  // namespace dravik
