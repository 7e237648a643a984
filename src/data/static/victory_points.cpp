/*
 * Scores a placement from two tables keyed by wire name.
 */
#include "data/static/victory_points.h"

namespace dravik {

int32_t DataVictoryPoints::GetPoints(CarTier tier, Rarity rarity, std::optional<int32_t> placement) const {
  auto t = tiers.find(EnumText(tier));
  auto r = rarityMultipliers.find(EnumText(rarity));
  if (t == tiers.end() || r == rarityMultipliers.end()) return 0;
  int32_t index = placement.value_or(1) - 1;
  if (index < 0 || index >= static_cast<int32_t>(t->second.size())) return 0;
  // 10 points with a multiplier of 0.5 give 10 x 1.5 = 15; the cast drops any fraction.
  return static_cast<int32_t>(static_cast<float>(t->second[index]) * (r->second + 1.0f));
}

}  // namespace dravik
