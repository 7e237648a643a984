// What the simulation needs of the race around it: its state and clock, the session's feature locks,
// sounds and hints, analytics and touches. The race folder implements it; tests and the headless
// bench plug in a plain one. The simulation reaches it through RaceHost::Current(), which is empty
// when no race runs (then triggers act on cars alone).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace dravik {

// Session switches, one bit each in the session's mask. A set "...Off" bit locks that control.
enum class RaceFeature : int32_t {
  MinigameOff = 0,
  BoostOff = 1,
  NitroOff = 2,
  AirControlOff = 3,
  SteeringOff = 4,
  CrashDialog = 5,
  MinigameTutorial = 6,
  ShortTrack = 7,
};

// Where the race stands; the order matters (later states compare greater).
enum class RacePhase : int32_t { None = 0, WaitToStart = 1, Countdown = 2, Race = 3, Finished = 4 };

// Sounds the track and the player's car ask the race to play on the interface channels.
enum class RaceSound : int32_t { CollectNitro, TutorialSlowdown, TutorialContinue, Checkpoint, Finishline };

// The finger hint of a tutorial pause.
enum class FingerHint : int32_t { None = 0, Down = 1, Up = 2, Tap = 3, Hold = 4, SwipeLeft = 5, SwipeRight = 6, DoubleTap = 7 };

// Touches the race forwards to track objects that listen (the tutorial pauses). Points are 0..1 of the screen.
class TouchListener {
 public:
  virtual ~TouchListener() = default;
  virtual void OnTouchDown(Vec2 point) = 0;
  virtual void OnTouchHeld(Vec2 point, Vec2 delta) = 0;
  virtual void OnTouchUp(Vec2 point) = 0;
  virtual void OnSwipe(Vec2 point, Vec2 direction) = 0;
};

class RaceHost {
 public:
  virtual ~RaceHost() = default;

  // The host of the race that runs now, or null. Set by the race when it starts, cleared when it ends.
  static RaceHost* Current() { return current; }
  static void SetCurrent(RaceHost* host) { current = host; }

  virtual RacePhase Phase() const = 0;
  // The game is paused (menu open): tutorial pauses hold still.
  virtual bool IsPaused() const = 0;
  // Races end at the short goal and have no parking.
  virtual bool ShortTracks() const = 0;

  // Session feature switches. Clearing one is how a tutorial lesson unlocks its control.
  virtual bool HasFeature(RaceFeature feature) const = 0;
  virtual void ClearFeature(RaceFeature feature) = 0;

  virtual void PlaySound(RaceSound sound) = 0;
  // The tutorial's quieter mix while time is slowed, or the race mix again; over `seconds`.
  virtual void SetSlowMotionMix(bool slowed, float seconds) = 0;

  // Tutorial hint and HUD.
  virtual void ShowFingerHint(FingerHint hint) = 0;
  virtual void MarkFingerHintCorrect() = 0;
  virtual void HideFingerHint() = 0;
  // The hint on screen now (None when hidden): what a scripted finger follows.
  virtual FingerHint ShownFingerHint() const = 0;
  virtual void SetFastFade(bool fast) = 0;
  virtual void RefreshHudVisibility() = 0;
  virtual void HideFeedbackMessages() = 0;

  // Analytics: a tutorial lesson unlocked this control.
  virtual void ReportFeatureUnlocked(RaceFeature feature) = 0;

  // Touches for track objects; a listener removes itself before it dies.
  virtual void AddTouchListener(TouchListener* listener) = 0;
  virtual void RemoveTouchListener(TouchListener* listener) = 0;

 private:
  static inline RaceHost* current = nullptr;
};

}  // namespace dravik
