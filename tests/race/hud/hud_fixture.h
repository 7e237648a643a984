// A race for the HUD to read, set by hand: state, clock, mode, switches and racers, and whether the
// pause menu asked to leave.
#pragma once

#include "race/hud/hud_race.h"
#include "support/ui_fixture.h"

namespace dravik::testing {

class FakeHudRace : public HudRace {
 public:
  State state = State::WaitLoading;
  float raceTime = -5;
  std::optional<GameMode> mode = GameMode::Career;
  std::vector<RaceFeature> features;
  std::vector<Ref<CarLogic>> racers;
  int aborted = 0;
  std::vector<float> minigameResults;

  State SessionState() const override { return state; }
  float RaceTime() const override { return raceTime; }
  std::optional<GameMode> ActiveMode() const override { return mode; }
  bool HasFeature(RaceFeature f) const override { return std::find(features.begin(), features.end(), f) != features.end(); }
  std::vector<Ref<CarLogic>> Racers() const override { return racers; }
  Ref<CarLogic> LocalCar() const override { return {}; }
  int32_t PlayerCount() const override { return 3; }
  int32_t CheckpointCount() const override { return 5; }
  void AddMinigameResult(float result) override { minigameResults.push_back(result); }
  void AbortSession() override { ++aborted; }
};

class HudTest : public UiTest {
 protected:
  HudTest() { HudRace::SetCurrent(&race); }
  ~HudTest() override { HudRace::SetCurrent(nullptr); }
  FakeHudRace race;
};

}  // namespace dravik::testing
