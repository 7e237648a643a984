// What answers give: rewards with the perks and overflows they triggered, and the inventory parts an
// answer may carry whole.
#pragma once

#include <optional>
#include <vector>

#include "data/common/import_part.h"
#include "data/common/resource_value.h"

namespace dravik::answer {

struct RewardWrapper {
  std::vector<ResourceValue> rewards;
  std::vector<DataPerkActivation> triggeredPerks;
  std::vector<DataOverflowActivation> triggeredOverflows;

  const std::vector<ResourceValue>& Rewards() const { return rewards; }
  // The first triggered perk whose gain has that type, or null.
  const DataPerkActivation* GetTriggeredPerk(ResourceType type) const {
    for (auto& p : triggeredPerks)
      if (p.resourceGain.ID() == type) return &p;
    return nullptr;
  }

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("rewards", rewards, Optional)("triggeredPerks", triggeredPerks, Optional)("triggeredOverflows",
                                                                                triggeredOverflows, Optional);
  }
};

// The player's holdings as an answer carries them; each present list replaces the cached one. An
// answer without an inventory has its countable rewards added and its cost taken by the client, so a
// server sends either the holdings after the change or nothing, never both halves of one change.
struct DataInventory {
  std::optional<std::vector<ResourceValue>> resources;
  std::optional<std::vector<IdValue<int32_t>>> blueprints;
  std::optional<std::vector<DataImportPart>> availableImportParts;

  void Describe(json::Fields& f) {
    f("resources", resources)("blueprints", blueprints)("availableImportParts", availableImportParts);
  }
};

}  // namespace dravik::answer
