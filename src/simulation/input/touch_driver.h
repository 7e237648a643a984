// A driver that plays the local player's race by touches alone, for scripted play: it holds a finger
// down and drags it to keep a racing line, swipes into each corner to drift, lifts and taps on boost
// pads, and double-taps to burn a full tank of nitro. It only reads the car; the touches go through the
// engine's Input and the race controls like a real finger's. It registers itself as the script's race.
#pragma once

#include <optional>

#include "engine/core/object.h"
#include "simulation/car/player_car_logic.h"
#include "toolbox/debug/script_hooks.h"

namespace dravik {

class TouchDriver final : public Component, public script::RaceDriver {
 public:
  static constexpr float STEER_PIXELS = 6;   // per frame: slow enough never to read as a swipe
  static constexpr float SWIPE_PIXELS = 18;  // per frame, for SWIPE_FRAMES frames
  static constexpr int SWIPE_FRAMES = 3;
  static constexpr float PAD_LOOKAHEAD = 20;  // metres: the finger lifts this far before a pad

  // What the finger does beyond steering: a weaker player leaves pads, drifts or nitro alone.
  struct Style {
    bool boostPads = true, drift = true, nitro = true;
  };

  void SetCar(Ref<PlayerCarLogic> value) { car = value; }
  void SetStyle(Style value) { style = value; }

  bool RaceStarted() const override;
  bool RaceFinished() const override;
  // Called once a frame by whoever moves the finger.
  std::optional<Vec2> Finger() override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class Gesture { Hold, Lift, Swipe };
  float MetresPerPixel() const;
  // The lane the driver wants here: the centre, cut a little to the inside of corners.
  float WantedLane() const;
  std::optional<Vec2> Pixels(Vec2 pixels) const;
  void StartLift(int taps);
  // The next boost pad within reach that this car has not taken, or null.
  const CarTrack::Feature* PadAhead() const;

  Ref<PlayerCarLogic> car;
  Style style;
  Gesture gesture = Gesture::Hold;
  int gestureFrames = 0;
  int tapsLeft = 0;
  int swipeDirection = 0;
  bool down = false;
  bool waitingForPad = false;  // the finger is up until the car is on the pad
  Vec2 finger{0};
  double lastDown = -100;  // real seconds
};

}  // namespace dravik
