// The loot boxes the server can grant: each closed box ("LOOTBOX_CLOSED" with the box id as its value)
// is rolled by the server into an opened one whose contents the player receives. A box has a look,
// a tier, and slots; each slot draws one of its drops by weight, with an amount in a range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums/resource_type.h"
#include "toolbox/json_fields.h"

namespace dravik {

// One possible outcome of a slot.
struct DataLootboxDrop {
  ResourceType type = ResourceType::Undefined;
  int32_t min = 1;
  int32_t max = 1;  // inclusive
  int32_t weight = 1;
  // For blueprints and mentor tokens: the car or mentor ids, one of which is drawn.
  std::vector<std::string> itemIds;

  void Describe(json::Fields& f) {
    f("type", type)("min", min)("max", max)("weight", weight, json::Presence::Optional)(
        "itemIds", itemIds, json::Presence::Optional);
  }
};

struct DataLootboxSlot {
  std::vector<DataLootboxDrop> drops;
  void Describe(json::Fields& f) { f("drops", drops); }
};

struct DataLootboxConfig {
  std::string id;
  std::string visualizationId;
  int32_t tier = 1;
  std::vector<DataLootboxSlot> slots;

  const std::string& ID() const { return id; }
  void Describe(json::Fields& f) { f("id", id)("visualizationId", visualizationId)("tier", tier)("slots", slots); }
};

}  // namespace dravik
