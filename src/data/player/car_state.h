// One car the player owns: its rank, fuel, stat levels, installed parts and customisations.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/common/customization.h"
#include "data/common/generating_inventory_value.h"
#include "data/common/import_part.h"
#include "data/common/resource_value.h"

namespace dravik {

struct DataCarConfig;

struct DataCarState {
  std::string id;  // the car id
  int32_t rank = 0;
  std::optional<int32_t> matchmakingRank;
  std::optional<int32_t> hiddenRank;
  GeneratingInventoryValue fuel;
  std::vector<EnumValue<StatId, int32_t>> stats;  // stat levels
  std::vector<DataImportPartState> installedImportParts;
  std::vector<CustomizationValue> availableCustomizations;
  std::vector<CustomizationValue> currentCustomizations;
  std::vector<std::string> claimedRewards;  // ranking rung ids

  // A state at the configuration's minimum: rank 0, the lowest stat levels, a dummy fuel counter.
  static DataCarState Create_DummyMinState(const DataCarConfig& config);

  int32_t GetStatLevel(StatId stat) const;
  // The parts installed for a stat; none when there are none.
  const DataImportPartState* GetInstalledImportParts(StatId stat) const;
  // The applied customisations, the first per kind; Color entries are ignored.
  std::map<CustomizationType, std::string> CurrentCustomizationsMapped() const;
  // The available customisation ids per kind, without duplicates, in list order.
  std::map<CustomizationType, std::vector<std::string>> AvailableCustomizationsMapped() const;
  int32_t GetCarCustomizationCount(CustomizationType type) const;

  void Refresh_StatLevel(StatId stat, int32_t level);
  void Refresh_SelectedCustomization(CustomizationType type, const std::string& customizationId);
  // Sets the installed count of the part's rarity for its stat.
  void Refresh_InstalledImportParts(const DataImportPart& part);

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("id", id)("rank", rank)("matchmakingRank", matchmakingRank)("hiddenRank", hiddenRank)("fuel", fuel)(
        "stats", stats, Optional)("installedImportParts", installedImportParts, Optional)(
        "availableCustomizations", availableCustomizations, Optional)(
        "currentCustomizations", currentCustomizations, Optional)("claimedRewards", claimedRewards, Optional);
  }
};

}  // namespace dravik
