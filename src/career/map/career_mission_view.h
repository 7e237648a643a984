// The career map's mission sheet: the selected mission's episode and race number, the opponent and
// their car, the power to beat, the rewards and the active car's fuel, a button for the mission's
// opening dialogue and the race button. A race launch checks the fuel, fetches one ghost for the
// opponent's grid slot at the mission's target time, dresses it as the opponent and hands the race
// to the session; the map closes behind the fade.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "career/map/reward_chip.h"
#include "data/player/player_identity.h"
#include "data/static/career.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class CareerPage;
class RecurringAction;
class RefreshHandler;

class CareerMissionView : public Component {
 public:
  static constexpr int32_t OPPONENT_POSITION = 2;
  static constexpr const char* PLACEHOLDER_CAR = "DRAVIK_BASIC";
  static constexpr const char* PLACEHOLDER_NAME = "NO_DATA";

  // Seconds before a failed fuel read is tried again; short while network faults are forced.
  float RetryDelay() const;
  static void SetForceErrorCases(bool on) { forceErrorCases = on; }

  // Binds a mission; a locked one shows its number as locked, under a dimmer, with no race button.
  void Initialize(const DataCareerEpisode& episodeData, const DataCareerMission& data, Ref<CareerPage> page,
                  bool isLocked);
  void OnClick_Race();
  void OnClick_Close();
  void OnClick_PlayDialog();
  void CancelRaceLaunch();
  void OnIdentityRefreshed(const PlayerIdentity* identity);

  bool HasData() const { return hasData; }
  bool Launching() const { return raceLaunchRoutine.IsRunning(); }
  const DataCareerMission& MissionData() const { return missionData; }
  int32_t FuelAmount() const { return fuelAmount; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Parts, made by the layout.
  Ref<TextLocalized> episodeText, missionText, opponentName, carName;
  Ref<ui::RawImage> opponentImage;
  Ref<ui::Text> opponentInitial, carPower, carClass;
  Ref<Object> rewardRoot;
  RewardChip rewardLayout;  // the prototype, kept hidden
  Ref<ui::Button> raceButton;
  Ref<Object> dialogButton, dimmer, fuelFloater, buttonLoadingRoot, noFuelRequirementIndicator, fuelDisplay;
  Ref<ui::Text> textFuelAmount, textFuelMax;

  void Build(ui::Node root);

 private:
  Task task_LaunchRace();
  Task task_Retry(float delay);
  void SetRaceButtonInteractable(bool value);

  static inline bool forceErrorCases = false;
  TaskHandle raceLaunchRoutine;
  TaskHandle retryRoutine;
  int32_t activeRequest = -1;
  bool hasData = false;
  bool locked = false;
  int32_t fuelAmount = 0;
  Ref<RecurringAction> fuelTimerRefresh;
  DataCareerMission missionData;
  Ref<CareerPage> careerPage;
  Ref<RefreshHandler> refreshHandler;
  std::vector<RewardChip> items;
  uint32_t bindGeneration = 0;  // a portrait that arrives for an earlier mission is dropped
};

}  // namespace dravik
