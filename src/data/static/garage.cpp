/*
 * Answers lookups in the garage tables: points by tier, rarity and 1-based level or rank, and the
 * level that unlocks a car. A miss gives 0, null or no value instead of an error.
 */
#include "data/static/garage.h"

#include <algorithm>

namespace dravik {
namespace {

int32_t Entry(const std::vector<int32_t>& list, int32_t oneBased) {
  if (oneBased < 1 || oneBased > static_cast<int32_t>(list.size())) return 0;
  // Level 1 reads list[0]; in a list of three entries, 0 and 4 both give 0.
  return list[oneBased - 1];
}

}  // namespace

int32_t DataRarityGaragePoints::GetPointsGainAtLevel(int32_t toLevel) const { return Entry(upgradePointGains, toLevel); }
int32_t DataRarityGaragePoints::GetPointsGainAtRank(int32_t toRank) const { return Entry(starUpPointGains, toRank); }

const DataImportPartPoints* DataRarityGaragePoints::GetImportPartsForRarity(Rarity rarity) const {
  for (auto& p : importPartPointGains)
    if (p.rarityId == rarity) return &p;
  return nullptr;
}

const DataRarityGaragePoints* DataGarage::GetDataRarityGaragePoints(CarTier tier, Rarity rarity) const {
  auto t = tiers.find(EnumText(tier));
  if (t == tiers.end()) return nullptr;
  auto r = t->second.rarity.find(EnumText(rarity));
  return r == t->second.rarity.end() ? nullptr : &r->second;
}

std::optional<int32_t> DataGarage::GetGarageLevelForCar(std::string_view carId) const {
  std::optional<int32_t> level;
  // The scan doesn't stop at a hit, so a car listed at levels 1 and 2 gives 2.
  for (auto& unlocks : carLists)
    if (std::find(unlocks.cars.begin(), unlocks.cars.end(), carId) != unlocks.cars.end()) level = unlocks.level;
  return level;
}

}  // namespace dravik
