// Perks: bonuses that may fire with a reward, and how likely they are at each level.
#pragma once

#include <string>
#include <vector>

#include "toolbox/json_fields.h"

namespace dravik {

struct DataPerk {
  std::string id;
  std::string titleTag;
  std::string descriptionTag;
  std::string effectTag;

  void Describe(json::Fields& f) { f("id", id)("titleTag", titleTag)("descriptionTag", descriptionTag)("effectTag", effectTag); }
};

struct DataPerks {
  std::vector<DataPerk> items;
  std::vector<float> triggerChances;  // by level, level 1 first

  const DataPerk* GetPerk(std::string_view perkId) const {
    for (auto& p : items)
      if (p.id == perkId) return &p;
    return nullptr;
  }
  // triggerChances[level - 1]; 0 below 1 or beyond the list.
  float GetTriggerChance(int32_t level) const {
    if (level < 1 || level > static_cast<int32_t>(triggerChances.size())) return 0;
    return triggerChances[level - 1];
  }

  void Describe(json::Fields& f) { f("items", items)("triggerChances", triggerChances); }
};

}  // namespace dravik
