// The garage's scrolling grid of car cards: a header and a grid for each tier, a card for every car of
// the game data. The cards are made once, a few milliseconds of work a frame, then sorted in their
// tiers; later fills only redraw them. A tap on a card selects the car (a waiting identity update that
// changes the cached player at once), and the grid scrolls the selected card's tier into view.
#pragma once

#include <map>
#include <vector>

#include "engine/core/task.h"
#include "engine/ui/node.h"
#include "engine/ui/scroll_view.h"
#include "garage/garage/car_selection_item.h"

namespace dravik {

class GridHeader : public Component {
 public:
  static constexpr float HEIGHT = 84, COMPACT_HEIGHT = 52;

  ui::Placed<ui::Text> tierText, titleText;
  ui::Node row, badge;
  void AssignTier(CarTier tier);
  // The header's height: its badge and texts follow.
  void SetHeight(float height);
};

class CarSelectionView : public Component {
 public:
  static constexpr double MAX_MILLIS = 5;  // card making per frame while loading
  static constexpr float GAP = 24, COMPACT_GAP = 12;  // between a header, its grid and the next header

  Ref<Object> gridContainer;
  Ref<ui::ScrollView> scrollRect;
  bool classVisible = true;
  double maxMillis = MAX_MILLIS;  // the per-frame budget; a test makes it 0 to load one card a frame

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
  bool Compact() const { return compact; }

  // A view too short for a tier's header above a row of cards shrinks the headers and their gaps.
  void LateUpdate() override;

 private:
  Task task_MoveScrollRectToChild(Ref<ui::Rect> rect);
  Task task_FocusOnCarItem(std::string carId);
  void ApplyCompact();

  std::vector<Ref<CarSelectionItem>> carSelectionItems;
  std::map<CarTier, Ref<Object>> tierGrids;
  Callback<Ref<CarSelectionItem>> onCarUpgradePressed;
  bool allCarItemsInitialized = false;
  bool compact = false;
  float laidOutHeight = -1;
  TaskHandle loader, scroller, focuser;
};

}  // namespace dravik
