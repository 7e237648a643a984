// A car of a player card full-screen ("STANDALONE_CAR_VIEW"): the car on a turntable that a finger
// turns, with its name, maker, rarity, tier, power against its maximum, rank stars and trophies, and
// buttons to the card's next and previous cars, which the card answers through its callback.
//
//   auto view = PageManager::Require().Push<StandaloneCarView>(PageIds::Overlay::STANDALONE_CAR_VIEW);
//   if (view) view->Initialize(config, state, mentors, index, Bind(&PlayerCardPage::OnShowNextCar));
#pragma once

#include <cstdint>
#include <vector>

#include "data/player/car_state.h"
#include "data/player/mentor_state.h"
#include "data/static/car_config.h"
#include "engine/core/callback.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "frontend/pages/page.h"
#include "garage/carviews/podium_input_controller.h"
#include "race/session/player_data_root.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class StandaloneCarView : public Page {
 public:
  static constexpr const char* LAYER = "3D UI";
  static constexpr const char* RENDER_TARGET = "StandaloneCarView";
  static constexpr Vec3 STAGE_PLACE{240, 500, 0};
  static constexpr float SETTLE_SECONDS = 0.5f;  // real seconds between the car standing and the turntable

  void Initialize(const DataCarConfig& carData, DataCarState carState, std::vector<DataMentorState> mentors,
                  int32_t index, Callback<int32_t, bool> callback);
  void Refresh(const DataCarConfig& carData, DataCarState carState, std::vector<DataMentorState> mentors,
               int32_t index);

  void OnShow(const std::string& extraParam) override;
  void OnHide() override;
  // Closes the view (the racer could not be loaded).
  void Abort();

  void OnClick_Close() { PopSelf(); }
  void OnClick_NextCar();
  void OnClick_PreviousCar();

  bool IsInitialized() const { return initialized; }
  bool IsLoading() const { return loadTask.IsRunning(); }
  int32_t Index() const { return index; }
  const std::string& CarId() const { return carId; }
  Ref<PlayerDataRoot> PlayerRoot() const { return playerRoot; }
  Ref<PodiumInputController> Turntable() const { return inputController; }
  int32_t StarCount() const;
  int32_t ActiveStarCount() const;

 protected:
  void Build(ui::Node content) override;

 private:
  // Stops a load still running and takes the shown car away.
  void StopLoading();
  void ShowTexts(const DataCarConfig& carData, const DataCarState& carState, const std::vector<DataMentorState>& mentors);
  void SetPower(const DataCarConfig& carData, const DataCarState& carState, const std::vector<DataMentorState>& mentors);
  void SetStars(const DataCarConfig& carData, const DataCarState& carState);
  void SetRankAndTrophies(const DataCarConfig& carData, const DataCarState& carState);
  // Stands the car under carRoot as a display-only racer dressed in the state's customisations, on the
  // stage's layer; none when it cannot be loaded. Shared in shape with the reveal and the first-car page.
  Task task_LoadRacer(std::string carId, DataCarState carState);
  Task task_Initialize(DataCarConfig carData, DataCarState carState, std::vector<DataMentorState> mentors);

  Ref<Object> carRoot, stageRoot;
  Ref<PodiumInputController> inputController;
  Ref<TextLocalized> textCarName, textCarManufacturer, textRarity;
  Ref<ui::Text> textPower, textPowerMax, textTier, textTrophies;
  Ref<Object> rankStarsContainer, trophyRoot, rankRoot, loadingSpinner;
  Ref<ui::Image> rankIcon, rarityBadge;
  Ref<PlayerDataRoot> playerRoot;
  Callback<int32_t, bool> nextCarCallback;
  std::string carId;
  TaskHandle loadTask;
  bool initialized = false;
  int32_t index = 0;
};

}  // namespace dravik
