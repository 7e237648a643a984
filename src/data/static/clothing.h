// The driver's wardrobe: clothing items with their male and female parts, and named sets of items.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/assembly/assembly.h"
#include "toolbox/json_fields.h"

namespace dravik {

struct DataClothingAssembly {
  std::string attachTarget;  // slot key
  std::string malePrefab;    // part addresses
  std::string femalePrefab;

  void Describe(json::Fields& f) { f("attachTarget", attachTarget)("malePrefab", malePrefab)("femalePrefab", femalePrefab); }
};

struct DataClothingItem : IAssembly {
  std::string id;
  std::string attachSlot;  // slot key
  bool canDrop = false;
  bool isDefault = false;
  std::vector<DataClothingAssembly> clothingAssemblies;
  std::vector<std::string> excludeSlots;  // slot keys this item forces empty

  TargetType AttachSlot() const { return DeserializeTargetType(attachSlot); }
  std::string ID() const override { return id; }
  // One slot per assembly: the female part for Female, the male part otherwise.
  std::vector<AssemblySlot> GetAssemblyItems(Gender gender) const override;
  std::vector<TargetType> ExcludeSlots() const override;

  void Describe(json::Fields& f) {
    f("id", id)("attachSlot", attachSlot)("canDrop", canDrop)("isDefault", isDefault)(
        "clothingAssemblies", clothingAssemblies)("excludeSlots", excludeSlots, json::Presence::Optional);
  }
};

struct DataClothingSet {
  std::string id;
  std::vector<std::string> items;  // clothing item ids

  void Describe(json::Fields& f) { f("id", id)("items", items); }
};

struct DataClothing {
  std::vector<DataClothingSet> sets;
  std::vector<DataClothingItem> clothes;

  const DataClothingItem* GetItem(std::string_view id) const;
  const DataClothingSet* GetSet(std::string_view id) const;
  // The set's item ids keyed by their attach slot; empty for an unknown set, unknown ids skipped.
  std::map<TargetType, std::string> GetSetItems(std::string_view setId) const;
  // The items of a slot, in catalogue order.
  std::vector<const DataClothingItem*> GetGroupItems(TargetType slot) const;

  void Describe(json::Fields& f) { f("sets", sets)("clothes", clothes); }
};

}  // namespace dravik
