// Victory points of a multiplayer race: points per placement for each tier, scaled by the car's rarity.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/enums/car_enums.h"
#include "data/enums/enum_text.h"

namespace dravik {

struct DataVictoryPoints {
  std::map<std::string, std::vector<int32_t>> tiers;      // tier wire name -> points by placement, first place first
  std::map<std::string, float> rarityMultipliers;         // rarity wire name -> bonus multiplier

  // The tier's points for the placement (1-based; first place when none) x (the rarity's multiplier + 1);
  // 0 without both entries or beyond the placements.
  int32_t GetPoints(CarTier tier, Rarity rarity, std::optional<int32_t> placement = std::nullopt) const;

  void Describe(json::Fields& f) { f("tiers", tiers)("rarityMultipliers", rarityMultipliers); }
};

}  // namespace dravik
