// One star of a car's rank row: filled for a rank reached, hollow for one still ahead, and optionally
// marked as the current one; tinted with the car's rarity. Car cards, the rank panel and the loot-box
// blueprint badge build their rows from it.
//
//   auto star = RankUpgradePanelStar::Create(row, "Star0");
//   star->SetType(RankUpgradePanelStar::Type::Active);
//   star->SetRarity(Rarity::Epic);
#pragma once

#include <string>
#include <vector>

#include "data/enums/car_enums.h"
#include "engine/ui/graphic.h"
#include "engine/ui/node.h"

namespace dravik {

class RankUpgradePanelStar : public Component {
 public:
  enum class Type { Inactive = 0, Active = 1, Current = 2 };

  // Scene parts; current is optional.
  Ref<Object> inactive, active, current;
  std::vector<Ref<ui::Graphic>> coloredImages;

  // A star of the given side length in canvas units.
  static Ref<RankUpgradePanelStar> Create(ui::Node parent, std::string name, float size = 56);

  // Each coloured image takes the rarity's colour and keeps its own alpha.
  void SetRarity(Rarity rarity);
  // Shows the one part of the type; an unknown value changes nothing.
  void SetType(Type type);
};

}  // namespace dravik
