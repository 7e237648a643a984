// Import parts: tuning parts of a rarity and tier for one stat, held in the inventory and installed on cars.
#pragma once

#include <string>
#include <vector>

#include "data/common/resource_value.h"
#include "data/enums/car_enums.h"

namespace dravik {

// Uninstalled parts of one kind in the inventory; also the JSON value of an ImportPart reward.
struct DataImportPart {
  std::string rarity;  // wire names
  std::string tier;
  std::string stat;
  int32_t partsCount = 0;

  static DataImportPart Refresh_Create(Rarity rarity, CarTier tier, StatId stat, int32_t partsCount);
  Rarity GetRarity() const { return ParseEnum<Rarity>(rarity); }
  CarTier GetTier() const { return ParseEnum<CarTier>(tier); }
  StatId GetStatId() const { return ParseEnum<StatId>(stat); }
  // Same rarity, tier and stat.
  bool IsMatch(const DataImportPart& other) const;

  void Describe(json::Fields& f) { f("rarity", rarity)("tier", tier)("stat", stat)("partsCount", partsCount); }
};

// The parts installed on one car for one stat, counted by rarity.
struct DataImportPartState {
  StatId id = StatId::Undefined;
  std::vector<EnumValue<Rarity, int32_t>> parts;

  StatId ID() const { return id; }
  int32_t GetImportPartsCount(Rarity rarity) const;

  void Describe(json::Fields& f) { f("id", id)("parts", parts); }
};

}  // namespace dravik
