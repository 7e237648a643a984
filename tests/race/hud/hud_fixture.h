// A race for the HUD to read, set by hand: state, clock, mode, switches and racers, and whether the
// pause menu asked to leave.
#pragma once

#include <memory>
#include <string>

#include "data/identity/locked_player_state.h"
#include "data/identity/player_details.h"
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
  bool HasFeature(RaceFeature f) const override {
    return std::find(features.begin(), features.end(), f) != features.end();
  }
  std::vector<Ref<CarLogic>> Racers() const override { return racers; }
  Ref<CarLogic> LocalCar() const override { return {}; }
  int32_t PlayerCount() const override { return 3; }
  int32_t CheckpointCount() const override { return 5; }
  void AddMinigameResult(float result) override { minigameResults.push_back(result); }
  void AbortSession() override { ++aborted; }
};

// A racer in a dummy buggy: the local player, or a bot.
inline PlayerDetails HudRacer(const std::string& name, bool local, int slot) {
  auto state = std::make_shared<LockedPlayerState>(
      LockedPlayerState::Create_Dynamic(name, {}, {}, LockedCarState::Create_DummyFromCarId("buggy")));
  return local ? PlayerDetails::Create_LocalPlayer(state, slot)
               : PlayerDetails::Create_Bot(false, state, slot, nullptr);
}

class HudTest : public UiTest {
 protected:
  HudTest() { HudRace::SetCurrent(&race); }
  ~HudTest() override { HudRace::SetCurrent(nullptr); }
  FakeHudRace race;
};

}  // namespace dravik::testing
