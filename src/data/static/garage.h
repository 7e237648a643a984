// The garage: levels raised by points that upgrades and rank-ups earn, and what each level unlocks.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/common/resource_value.h"
#include "data/enums/car_enums.h"

namespace dravik {

struct DataImportPartPoints {
  Rarity rarityId = Rarity::Undefined;
  int32_t points = 0;

  void Describe(json::Fields& f) { f("rarityId", rarityId)("points", points); }
};

// Garage points that one tier and rarity of car earns.
struct DataRarityGaragePoints {
  std::vector<int32_t> upgradePointGains;  // entry n: reaching stat level n + 1
  std::vector<int32_t> starUpPointGains;   // entry n: reaching rank n + 1
  std::vector<DataImportPartPoints> importPartPointGains;

  // Entry toLevel - 1; 0 outside the list.
  int32_t GetPointsGainAtLevel(int32_t toLevel) const;
  int32_t GetPointsGainAtRank(int32_t toRank) const;
  const DataImportPartPoints* GetImportPartsForRarity(Rarity rarity) const;

  void Describe(json::Fields& f) {
    f("upgradePointGains", upgradePointGains)("starUpPointGains", starUpPointGains)(
        "importPartPointGains", importPartPointGains, json::Presence::Optional);
  }
};

struct DataGarageTier {
  std::map<std::string, DataRarityGaragePoints> rarity;  // by rarity wire name

  void Describe(json::Fields& f) { f("rarity", rarity); }
};

struct DataImportPartUnlock {
  std::string rarity;
  std::string tier;

  Rarity GetRarity() const { return ParseEnum<Rarity>(rarity); }
  CarTier GetTier() const { return ParseEnum<CarTier>(tier); }
  std::string SpriteID() const { return "IMPORT_PART_ALL_" + rarity; }

  void Describe(json::Fields& f) { f("rarity", rarity)("tier", tier); }
};

// What a garage level unlocks.
struct DataGarageLevelUnlocks {
  int32_t level = 0;
  std::vector<DataImportPartUnlock> importParts;
  std::vector<std::string> cars;

  const std::vector<std::string>& CarIds() const { return cars; }
  const std::vector<DataImportPartUnlock>& ImportParts() const { return importParts; }

  void Describe(json::Fields& f) {
    f("level", level)("importParts", importParts, json::Presence::Optional)("cars", cars, json::Presence::Optional);
  }
};

struct DataGarage {
  std::map<std::string, DataGarageTier> tiers;   // by tier wire name
  std::vector<int32_t> levelPointRequirements;  // one per garage level
  std::vector<DataGarageLevelUnlocks> carLists;  // levels 0, 1, 2 ... in order

  // The points table of a car class; none when either key is missing.
  const DataRarityGaragePoints* GetDataRarityGaragePoints(CarTier tier, Rarity rarity) const;
  // The last level whose car list holds the car.
  std::optional<int32_t> GetGarageLevelForCar(std::string_view carId) const;

  void Describe(json::Fields& f) {
    f("tiers", tiers)("levelPointRequirements", levelPointRequirements)("carLists", carLists);
  }
};

}  // namespace dravik
