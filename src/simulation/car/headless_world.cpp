/*
 * Ties a world, its physics and its touch input to one manual clock, so time passes only through
 * Frame and a run does not depend on real time.
 */
#include "simulation/car/headless_world.h"

#include "simulation/authoring/track_generator.h"
#include "simulation/car/headless_race.h"
#include "simulation/car/track_root_view.h"
#include "simulation/input/touch_driver.h"

namespace dravik {

HeadlessWorld::HeadlessWorld(uint64_t seed)
    : world({.realClock = &clock, .wallClock = &clock, .seed = seed}), physics(world) {
  world.Scenes().Register("Headless", [](Scene&) {});
  world.Scenes().LoadNow("Headless");
  ConfigureCarLayerCollisions();
  input.SetScreenSize({1080, 1920});
  world.AddSystem(&input);
}

// The input is destroyed before the world, being declared after it, so the world must let go of it
// first.
HeadlessWorld::~HeadlessWorld() { world.RemoveSystem(&input); }

std::shared_ptr<const CarTrack> HeadlessWorld::LoadTrack(const std::string& description) {
  if (trackObject) Object::Destroy(trackObject);
  Frame();
  trackObject = BuildTrackScene(GenerateTrack(description));
  return PrepareFullRace(trackObject->Get<TrackRoot>());
}

void HeadlessWorld::Frame() {
  // The clock moves first, so the frame sees the new time.
  clock.Advance(STEP);
  world.Frame();
}

void HeadlessWorld::Touch(TouchDriver& driver) {
  if (auto want = driver.Finger()) {
    // The driver gives fractions of the screen: 0.5, 0.5 becomes 540, 960.
    fingerAt = *want * Vec2(input.ScreenSize());
    input.Feed({.kind = fingerDown ? InputEventKind::FingerMove : InputEventKind::FingerDown,
                .position = fingerAt,
                .time = clock.Now()});
    fingerDown = true;
  } else if (fingerDown) {
    input.Feed({.kind = InputEventKind::FingerUp, .position = fingerAt, .time = clock.Now()});
    fingerDown = false;
  }
}

}  // namespace dravik
