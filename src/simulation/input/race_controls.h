// The race's single-finger input: each frame it turns the primary touch of the engine's Input into
// touch down, held, up and left or right swipes for its listeners (the player's car, the start game,
// tutorial pauses); presses on the interface are not its input. It keeps the real-time stamps that listeners
// read to tell taps and double taps, and shows the development steering joystick on the HUD's canvas.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "toolbox/core/singleton.h"
#include "toolbox/math/scrolling_array.h"

namespace dravik {

// Points are window pixels (y up); a swipe's direction is −1 (left) or +1 (right).
class ControlListener {
 public:
  virtual ~ControlListener() = default;
  virtual void OnTouchDown(Vec2 point) = 0;
  virtual void OnTouchHeld(Vec2 point, Vec2 delta) = 0;
  virtual void OnTouchUp(Vec2 point) = 0;
  virtual void OnSwipe(Vec2 point, int direction) = 0;
};

class RaceControls final : public Singleton<RaceControls> {
 public:
  static constexpr float SWIPE_SENSITIVTY = 0.25f;     // seconds between two swipes at least
  static constexpr float DPAD_SWIPE_THRESHOLD = 0.15f;  // of the pad, summed over the last frames
  static constexpr int SWIPE_FRAMES = 3;

  // Listeners are kept in registration order; each one once. A listener unregisters before it dies.
  static void Register(ControlListener* listener);
  static void Unregister(ControlListener* listener);
  // Input counts only once the race says all its racers are loaded; the race plugs the question while
  // it runs (headless races without one take input at once).
  static void PlugRaceLoaded(std::function<bool()> loaded) { raceLoaded = std::move(loaded); }
  static bool RaceLoaded() { return !raceLoaded || raceLoaded(); }
  // Real seconds since the last touch down, up or swipe; infinite when there was none.
  static double TimeSinceLastTouchDown();
  static double TimeSinceLastTouchUp();
  static double TimeSinceLastSwipe();
  // The pad, in pixels: 1.25 inch of the screen.
  static float GetDpadPixels();
  // Whether a press here lands on the interface (an image, a button or a scroll view): such a press
  // is not gameplay input, so the pause button's tap is no nitro tap.
  static bool IsPositionOnUIElement(Vec2 position);

  // The joystick's graphic, which the HUD builds on its overlay canvas: the root is anchored at the
  // canvas's bottom middle and hidden until shown; the bars fill with the left and right deflection and
  // the knob, when there is one, slides with it.
  struct Joystick {
    Ref<ui::Rect> canvas;
    Ref<ui::Rect> root;
    Ref<ui::Image> leftFill, rightFill;
    Ref<ui::Rect> knob;
    float knobTravel = 0;  // canvas units at full deflection
  };
  void SetJoystick(Joystick parts);
  const Joystick& JoystickParts() const { return joystick; }
  // Maps the joystick's deflection 0..1 to a response; the identity unless the scene sets another.
  Curve joystickResponse = Curve::Linear(0, 0, 1, 1);

  // The joystick centred on a screen point (pixels), its bars empty; nothing without an instance.
  static void ShowJoystick(Vec2 screenPoint);
  // Deflection −1 (left) to 1 (right).
  static void SetJoystickFill(float value);
  static void HideJoystick();
  // The response curve at min(|value|, 1), with the sign of value; the identity without an instance.
  static float GetJoystickResponse(float value);

  // Runs before the cars' frame work so that their fixed steps see this frame's touches.
  int ExecutionOrder() const override { return -100; }
  void Update() override;

 private:
  static double Since(double stamp);
  template <class F>
  void Dispatch(F call);

  static inline std::function<bool()> raceLoaded;
  Joystick joystick;
  std::vector<ControlListener*> listeners;
  ScrollingArray<float> dx{SWIPE_FRAMES};
  std::optional<float> lastX;
  Vec2 lastPosition{0};
  bool controlDown = false;
  double lastSwipe = 0, lastTouchDown = 0, lastTouchUp = 0;
};

}  // namespace dravik
