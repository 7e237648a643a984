// A world with no window for programs that race generated tracks by code (the ghost recorder, the
// track plots, the bench): a manual clock stepped at the fixed rate, physics with the car layers, and
// touch input on a portrait screen that a touch driver's finger goes through, as a player's would.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "simulation/car/car_track.h"

namespace dravik {

class TouchDriver;

class HeadlessWorld {
 public:
  static constexpr double STEP = 1.0 / 45;  // seconds a frame

  explicit HeadlessWorld(uint64_t seed);
  ~HeadlessWorld();
  HeadlessWorld(const HeadlessWorld&) = delete;
  HeadlessWorld& operator=(const HeadlessWorld&) = delete;

  // Generates the track this description gives, in place of the one loaded before, ready for a
  // whole race. Throws what the generator throws on a bad description.
  std::shared_ptr<const CarTrack> LoadTrack(const std::string& description);
  // One frame of STEP.
  void Frame();
  // Puts the finger down or moves it where the driver wants it this frame, or lifts it.
  void Touch(TouchDriver& driver);
  // Ends a run's touches: the next run's first touch puts a finger down afresh. A finger still down
  // is left as it is, which is how the sample ghosts were recorded.
  void EndRun() { fingerDown = false; }
  const ManualClock& Clock() const { return clock; }

 private:
  ManualClock clock;
  World world;
  PhysicsWorld physics;
  Input input;
  Ref<Object> trackObject;
  bool fingerDown = false;
  Vec2 fingerAt{0};
};

}  // namespace dravik
