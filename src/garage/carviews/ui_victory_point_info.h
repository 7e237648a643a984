// The league's victory points of the selected car on the main page's car panel: what a first place
// earns with it, and a table of the first-place points of every tier and rarity with the car's own
// cell marked, opened by its info button.
#pragma once

#include <string>
#include <vector>

#include "data/enums/car_enums.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "engine/ui/text.h"

namespace dravik {

// One cell of the table: a tier's and a rarity's first-place points.
class UIVictoryPointInfoItem : public Component {
 public:
  static constexpr float DIMMED_ALPHA = 0.6f;

  Ref<ui::CanvasGroup> root;
  Ref<ui::Image> selectedHighlight;
  Ref<ui::Text> textPoints;

  void Initialize(CarTier tier, Rarity rarity, int32_t points);
  // Marked when it is the cell of that tier and rarity.
  void SetHighlight(CarTier selectedTier, Rarity selectedRarity);
  CarTier Tier() const { return itemTier; }
  Rarity ItemRarity() const { return itemRarity; }

 private:
  CarTier itemTier = CarTier::Undefined;
  Rarity itemRarity = Rarity::Undefined;
};

class UIVictoryPointInfo : public Component {
 public:
  struct RewardRoot {
    CarTier tier = CarTier::Undefined;
    Ref<Object> root;  // the tier's heading in its row of the table
  };

  Ref<ui::CanvasGroup> infoGroup;
  Ref<ui::Text> textPoints;
  std::vector<RewardRoot> rewardRoots;

  // The panel and its table under the parent (the table opens above the panel).
  static Ref<UIVictoryPointInfo> Create(ui::Node parent, std::string name);

  // For the car: the panel hides without static data or for an unknown car; the table is built on the
  // first call and marked again on every later one.
  void Initialize(const std::string& carId);
  void OnClick_ShowInfo() { SetInfoVisible(true); }
  void OnClick_CloseInfo() { SetInfoVisible(false); }
  bool InfoVisible() const { return infoGroup && infoGroup->alpha > 0 && infoGroup->Owner().ActiveSelf(); }
  const std::vector<Ref<UIVictoryPointInfoItem>>& InfoItems() const { return infoItems; }

 private:
  void SetInfoVisible(bool on);
  // The cell's template: a cell in the tier's row, right after the heading.
  Ref<UIVictoryPointInfoItem> MakeItem(const RewardRoot& root);
  std::vector<Ref<UIVictoryPointInfoItem>> infoItems;
};

}  // namespace dravik
