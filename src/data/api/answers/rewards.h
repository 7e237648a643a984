// What answers give: rewards (the shared reward record) and the inventory parts an answer may carry whole.
#pragma once

#include <optional>
#include <vector>

#include "data/common/import_part.h"
#include "data/common/resource_value.h"
#include "data/common/reward_wrapper.h"

namespace dravik::answer {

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
