// A race host for the simulation's tests: current while it lives, in the phase a test sets, with every
// feature locked and no interface; it keeps the interface sounds it was asked to play.
#pragma once

#include <algorithm>
#include <vector>

#include "simulation/race_host.h"

namespace dravik::testing {

struct StubRaceHost final : RaceHost {
  StubRaceHost() { RaceHost::SetCurrent(this); }
  ~StubRaceHost() override { RaceHost::SetCurrent(nullptr); }
  StubRaceHost(const StubRaceHost&) = delete;
  StubRaceHost& operator=(const StubRaceHost&) = delete;

  RacePhase phase = RacePhase::Race;
  std::vector<RaceSound> sounds;
  int32_t locked = 0;  // a bit per RaceFeature that is locked
  std::vector<RaceFeature> unlocked;
  int Count(RaceSound sound) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound)); }

  RacePhase Phase() const override { return phase; }
  bool IsPaused() const override { return false; }
  bool ShortTracks() const override { return false; }
  bool HasFeature(RaceFeature f) const override { return (locked >> static_cast<int32_t>(f)) & 1; }
  void ClearFeature(RaceFeature f) override { locked &= ~(1 << static_cast<int32_t>(f)); }
  void PlaySound(RaceSound sound) override { sounds.push_back(sound); }
  void SetSlowMotionMix(bool, float) override {}
  void ShowFingerHint(FingerHint) override {}
  void MarkFingerHintCorrect() override {}
  void HideFingerHint() override {}
  FingerHint ShownFingerHint() const override { return FingerHint::None; }
  void SetFastFade(bool) override {}
  void RefreshHudVisibility() override {}
  void HideFeedbackMessages() override {}
  void ReportFeatureUnlocked(RaceFeature f) override { unlocked.push_back(f); }
  void AddTouchListener(TouchListener*) override {}
  void RemoveTouchListener(TouchListener*) override {}
};

}  // namespace dravik::testing
