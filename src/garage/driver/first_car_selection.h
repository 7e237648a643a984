// The first-time page "SELECT_CAR": a new player picks a first car out of the two the static data
// offers. Both stand as display racers, each over a card with its name, manufacturer and power; a tap
// on either picks it and reports its position (0 upper, 1 lower) once to the first-time flow, which
// closes the page through the completion it is handed once the server has the choice.
//
//   auto page = PageManager::Require().Push<FirstCarSelection>(PageIds::Overlay::FTUE_CAR_SELECT);
//   page->Initialize(Bind([](int32_t index, Callback<> done) { SendChoice(index, done); }));
#pragma once

#include <string>

#include "data/static/car_config.h"
#include "engine/animation/animator.h"
#include "engine/core/callback.h"
#include "engine/core/task.h"
#include "engine/ui/text.h"
#include "frontend/pages/page.h"
#include "garage/carviews/car_performance_panel.h"
#include "garage/carviews/display_stage.h"
#include "garage/carviews/display_racer.h"
#include "race/session/player_data_root.h"

namespace dravik {

class FirstCarSelectionItem : public Component {
 public:
  Ref<ui::Text> carName, manufacturerName;
  Ref<CarPerformancePanel> carPerformancePanel;

  void Initialize(const DataCarConfig& carConfig);
};

class FirstCarSelection : public Page {
 public:
  static constexpr const char* CANCEL_TRIGGER = "Cancel";
  static constexpr const char* LAYER = "CarUnlock";
  static constexpr const char* UPPER_TARGET = "FirstCarUpper";
  static constexpr const char* LOWER_TARGET = "FirstCarLower";
  using SelectionCallback = Callback<int32_t, Callback<>>;

  // Right after the push: the racers load and the cards fill; the callback hears the pick.
  void Initialize(SelectionCallback callback);

  void OnClick_SelectUpperCar();
  void OnClick_SelectLowerCar();
  void OnClick_Cancel();
  // Reports the pick; ignored while nothing is picked (a report of no car would block every later one).
  void OnClick_Confirm();

  void OnHide() override;

  int32_t SelectionIndex() const { return selectionIndex; }
  bool CarSelected() const { return carSelected; }
  bool Confirmed() const { return confirmed; }
  Ref<PlayerDataRoot> UpperRoot() const { return upperRacer ? upperRacer->Racer() : Ref<PlayerDataRoot>{}; }
  Ref<PlayerDataRoot> LowerRoot() const { return lowerRacer ? lowerRacer->Racer() : Ref<PlayerDataRoot>{}; }
  bool IsLoading() const;
  Ref<FirstCarSelectionItem> UpperItem() const { return firstCarSelectionItemUpper; }
  Ref<FirstCarSelectionItem> LowerItem() const { return firstCarSelectionItemLower; }

 protected:
  void Build(ui::Node content) override;

 private:
  void ConfirmCar();
  void Select(int32_t index);
  Task task_Initialize();
  void StopLoading();

  Ref<Animator> animator;
  Ref<FirstCarSelectionItem> firstCarSelectionItemUpper, firstCarSelectionItemLower;
  Ref<Object> upperStage, lowerStage;
  SunSwitch sun;
  Ref<DisplayRacer> upperRacer, lowerRacer;  // on each stage's podium
  Ref<Object> processing;
  int32_t selectionIndex = -1;
  SelectionCallback selectionCallback;
  TaskHandle initializeTask;
  bool carSelected = false;
  bool confirmed = false;
};

}  // namespace dravik
