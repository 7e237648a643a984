// The garage's scrolling grid of car cards: a header and a grid for each tier, a card for every car of
// the game data. The cards are made once, a few milliseconds of work a frame, then sorted in their
// tiers; later fills only redraw them. A tap on a card selects the car (a waiting identity update that
// changes the cached player at once), and the grid scrolls the selected card's tier into view.
#pragma once

#include <map>
#include <vector>

#include "engine/core/task.h"
#include "engine/ui/scroll_view.h"
#include "garage/garage/car_selection_item.h"

namespace dravik {

class GridHeader : public Component {
 public:
  Ref<ui::Text> tierText;
  void AssignTier(CarTier tier);
};

class CarSelectionView : public Component {
 public:
  static constexpr double MAX_MILLIS = 5;  // card making per frame while loading

  Ref<Object> gridContainer;
  Ref<ui::ScrollView> scrollRect;
  bool classVisible = true;

  // Builds the parts above (the grid's container in a vertical scroll view filling `node`).
  static Ref<CarSelectionView> Create(ui::Node node);

  bool HasInitializedCarItems() const { return !carSelectionItems.empty(); }
  bool AllCarItemsInitialized() const { return allCarItemsInitialized; }
  const std::vector<Ref<CarSelectionItem>>& Items() const { return carSelectionItems; }

  Task SetContent(PlayerIdentity identity, Callback<Ref<CarSelectionItem>> upgradeCallback);
  void ClearContent();
  void CreateGrids();
  Task task_LoadCars(PlayerIdentity identity);
  Ref<CarSelectionItem> CreateCarItem(const DataCarConfig& config, const PlayerIdentity& identity);
  Ref<CarSelectionItem> GetSelectionItem(const std::string& id) const;
  void HandleItemFocus();
  void FocusOnCarItem(Ref<CarSelectionItem> item);
  void FocusOnCarItem(const std::string& carId);
  void OnCarUpgradePressed(Ref<CarSelectionItem> item);
  // Selects the card's car: a waiting identity update with only the selected car.
  static void SelectCar(Ref<CarSelectionItem> item);

 private:
  Task task_MoveScrollRectToChild(Ref<ui::Rect> rect);
  Task task_FocusOnCarItem(std::string carId);

  std::vector<Ref<CarSelectionItem>> carSelectionItems;
  std::map<CarTier, Ref<Object>> tierGrids;
  Callback<Ref<CarSelectionItem>> onCarUpgradePressed;
  bool allCarItemsInitialized = false;
  TaskHandle scroller, focuser;
};

}  // namespace dravik
