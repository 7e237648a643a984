// The local player's car: touches pick the target lane (drag, or the development joystick), start
// drifts (swipe), request nitro (two touch-downs within 0.45 s) and take track boosts (a touch-down on a
// pad). It also records the player's ghost: a frame every 4 steps and a race time every 90.
#pragma once

#include <optional>
#include <vector>

#include "simulation/car/car_logic.h"
#include "simulation/car/car_view.h"
#include "simulation/car/ghost_recording.h"
#include "simulation/input/race_controls.h"

namespace dravik {

class PlayerCarLogic : public CarLogic, public ControlListener {
 public:
  static constexpr float TAP_SENSITIVITY = 0.2f, DOUBLE_TAP_SENSITIVITY = 0.45f;
  // The joystick: its dead zone (scaled down by the pad and the sensitivity) and the deflection, in
  // pads of finger travel times the sensitivity, that gives full steering.
  static constexpr float JOYSTICK_DEAD_ZONE = 20, JOYSTICK_MAX_DELTA = 0.5f;
  // Used when the screen reports no density.
  static constexpr float FALLBACK_DPI = 160;

  // From the race's controls, which the car listens to from set-up to the finish. Screen points in
  // pixels; a swipe direction is −1 (left) or +1 (right).
  void OnTouchDown(Vec2 point) override;
  void OnTouchHeld(Vec2 point, Vec2 delta) override;
  void OnTouchUp(Vec2 point) override;
  void OnSwipe(Vec2 point, int direction) override;

  // Both are read from the developer switches at set-up. Drag: dragSensitivity × 8 m of lane per 1.25
  // inch of finger travel. Joystick (above 0): every held frame the lane moves by up to 0.5 m, by the
  // finger's distance from where it touched down; 0 steers by dragging.
  float DragSensitivity() const { return dragSensitivity; }
  float JoystickSensitivity() const { return joystickSensitivity; }
  // The joystick's deflection, −1..1, for a finger this many pixels right of where it touched down,
  // with a pad (1.25 inch) of this many pixels.
  static float JoystickDeflection(float fingerOffsetX, float sensitivity, float padPixels);
  // The screen's density in dots per inch; zero or less reads as the fallback.
  void SetScreenDpi(float value) { dpi = value; }
  float ScreenDpi() const { return dpi > 0 ? dpi : FALLBACK_DPI; }
  // The minigame result that scales the launch boost; the recording keeps the value taken at the launch.
  void SetLaunchResult(float value) { launchResult = value; }
  const GhostRecording& Recording() const { return recording; }

  void InitializeSimulation(Setup setup) override;
  void OnFinishLineCrossed() override;
  void ActivateNitro() override;
  void OnTrigger_NitroGain(float amount) override;
  // A kill volume put the car back: the race hears of the crash.
  void OnTrigger_Kill(std::optional<float> locationOnSpline, bool tutorialGiveMaxNitro) override;
  void FixedUpdate() override;
  // The guide line and the track edges follow the car each frame.
  void Update() override;
  void OnDestroy() override;
  // What the road overlays show now.
  RoadGuideReadings RoadGuides() const;

 protected:
  void OnLaunch() override;
  float GetLaunchBoostValue() const override { return launchResult; }
  void OnBoostFailed() override;
  void OnDriftWrongDirection() override;
  void OnDriftSuccess() override;
  void OnCheckpointReached() override;

 private:
  float dragSensitivity = 1.5f;
  float joystickSensitivity = 0;
  std::optional<Vec2> touchStart;
  float dpi = 0;
  float launchResult = 0;
  float touchStartSplinePos = -1;
  double lastTouchDown = -100;  // real time
  double lastSwipe = -100;      // real time
  bool wasPressingOnJump = false;
  bool roadGuidesMade = false;
  GhostRecording recording;
};

}  // namespace dravik
