// A loot box: what it looks like and what it holds (the JSON value of a loot-box reward).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/common/resource_value.h"

namespace dravik {

struct DataLootbox {
  std::string visualizationId;
  std::vector<ResourceValue> contents;
  std::optional<int32_t> tier;
  std::string lootBoxId;

  // An absent contents list becomes an empty one.
  static DataLootbox Create_DataLootBox(std::string visualizationId, std::optional<int32_t> tier,
                                        const std::optional<std::vector<ResourceValue>>& contents, std::string lootBoxId) {
    return {std::move(visualizationId), contents.value_or(std::vector<ResourceValue>{}), tier, std::move(lootBoxId)};
  }
  const std::vector<ResourceValue>& Contents() const { return contents; }

  void Describe(json::Fields& f) {
    f("visualizationId", visualizationId)("contents", contents, json::Presence::Optional)("tier", tier)(
        "lootBoxId", lootBoxId);
  }
};

}  // namespace dravik
