// The tutorial's pause: when the local player's car enters, time slows to 1 % over a second, a
// finger hint shows the gesture, and the game waits until the player performs the asked control;
// then time returns over half a second. While time is slowed the sun dips and the sky and the sun's
// light dim; once time has settled it unlocks the control it teaches. A boost lesson whose pad the
// car has left untaken ends without the check mark.
// Time scale and fixed step are always put back: when the pause ends, when its trigger is destroyed
// (reload, abort, finish) and when the race leaves its running phase.
#pragma once

#include <vector>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "simulation/race_host.h"
#include "simulation/triggers/trigger_base.h"

namespace dravik {

class TriggerSlowmo : public TriggerBase, public TouchListener {
 public:
  enum class Condition : int { None = 0, IsTouching = 1, Boost = 2, Nitro = 3, Drift = 4, AirControl = 5, NotTouching = 6, Tap = 7 };
  enum class State : int { Inactive = 0, Activate = 1, Activating = 2, Activated = 3, Deactivate = 4, Deactivating = 5 };

  static constexpr float SLOWMO_TARGET = 0.01f;
  static constexpr float SLOWMO_START_LERP_TIME = 1.0f;
  static constexpr float SLOWMO_END_LERP_TIME = 0.5f;
  static constexpr float FULL_STOP_TIME = 10.0f;

  Condition triggerCondition = Condition::None;
  Condition finishCondition = Condition::IsTouching;
  FingerHint fingerMode = FingerHint::None;
  std::vector<Ref<Object>> enableOnActivate, disableOnActivate;
  bool checkFeedback = false;
  float minimumDisplayTime = 2;

  State CurrentState() const { return state; }
  // The light applied now: the sun's pitch in degrees and the 0..1 dimming of the sky and the sun.
  float SunPitch() const { return sunPitch; }
  float Dim() const { return dim; }
  // The sun's pitch becomes pitch (its other angles kept), the sky dome's "_Exposure" dim and the
  // sun's intensity dim³ of its own.
  void ShiftLight(float pitch, float dimming);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void OnTouchDown(Vec2 point) override;
  void OnTouchHeld(Vec2 point, Vec2 delta) override;
  void OnTouchUp(Vec2 point) override;
  void OnSwipe(Vec2, Vec2) override {}

 protected:
  void ApplyEffect(CarSensor& sensor) override;

 private:
  bool Holds(Condition c, bool finishing) const;
  void SetSlowdown(float amount);
  void Restore();
  void CheckFeatureLocks(RaceHost& host);
  void WatchPad();
  void Unlock(RaceHost& host, RaceFeature feature);
  // The scene's sun and sky as they are now: the light the pause dims from and returns to.
  void TakeLight();

  State state = State::Inactive;
  float defaultFixedStep = 1.0f / 45.0f;
  float defaultSunPitch = 50;
  float sunPitch = 50;
  float dim = 1;
  Ref<Light> sun;
  float originalSunIntensity = 1;
  std::shared_ptr<Material> sky;
  Ref<Component> target;  // the car that started the pause
  bool isTouching = false;
  bool touchStartedAfterActive = false;
  // The boost lesson: a pad boost is shorter than the slowdown, so one taken while time falls is
  // remembered; a car that has left its pad untaken can no longer boost, and the lesson lets it go.
  bool boostTaken = false;
  bool padSeen = false;
  bool padMissed = false;
  float triggeredTimer = 0;
  float deactivatedTimer = 0;
  RaceHost* listeningTo = nullptr;
};

}  // namespace dravik
