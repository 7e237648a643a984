// The race as the layers beneath it see it: the simulation's host (phase, pause, feature switches,
// sounds, tutorial hints, touches for track objects) and the visuals' race context (state, start-game
// throttle, the local car). One component of the gameplay scene plugs both while it exists.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "race/hud/start_minigame.h"
#include "simulation/input/race_controls.h"
#include "simulation/race_host.h"
#include "visuals/race_context.h"

namespace dravik {

class RaceLinks final : public Component, public RaceHost, public VisualRaceContext, public ControlListener {
 public:
  void Awake() override;
  void OnDestroy() override;

  // RaceHost
  RacePhase Phase() const override;
  bool IsPaused() const override;
  bool ShortTracks() const override;
  bool HasFeature(RaceFeature feature) const override;
  void ClearFeature(RaceFeature feature) override;
  void PlaySound(RaceSound sound) override;
  void SetSlowMotionMix(bool slowed, float seconds) override;
  void ShowFingerHint(FingerHint hint) override;
  void MarkFingerHintCorrect() override;
  void HideFingerHint() override;
  FingerHint ShownFingerHint() const override { return shownHint; }
  void SetFastFade(bool fast) override;
  void RefreshHudVisibility() override;
  void HideFeedbackMessages() override;
  void ReportFeatureUnlocked(RaceFeature feature) override;
  void AddTouchListener(TouchListener* listener) override;
  void RemoveTouchListener(TouchListener* listener) override;

  // VisualRaceContext
  VisualRaceContext::State RaceState() const override;
  bool ThrottleEngaged() const override { return fingerDown; }
  void ReportNormalizedRpm(float value) override { normalizedRpm = value; StartMinigameController::SetNormalizedRpm(value); }
  std::optional<Vec3> LocalCarPosition() const override;
  float NormalizedRpm() const { return normalizedRpm; }

  // Touches, forwarded to the track's listeners as shares of the screen.
  void OnTouchDown(Vec2 point) override;
  void OnTouchHeld(Vec2 point, Vec2 delta) override;
  void OnTouchUp(Vec2 point) override;
  void OnSwipe(Vec2 point, int direction) override;

 private:
  static Vec2 Share(Vec2 pixels);
  std::vector<TouchListener*> listeners;
  bool fingerDown = false;
  FingerHint shownHint = FingerHint::None;
  float normalizedRpm = 0;
};

}  // namespace dravik
