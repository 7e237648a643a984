/*
 * Turns stored car-part and clothing records into slot lists and answers wardrobe lookups by
 * linear scan. Slot keys stay as text in the records and are converted to TargetType on each call.
 * The item and set pointers handed out point into the catalogue's own vectors, so they hold only
 * while those vectors are unchanged.
 */
#include "data/static/car_assembly.h"
#include "data/static/clothing.h"

namespace dravik {

std::vector<AssemblySlot> DataAssemblyPoint::GetAssemblyItems(Gender) const {
  if (availablePrefabs.empty()) return {};
  return {{AttachTarget(), availablePrefabs.front()}};
}

std::vector<AssemblySlot> DataClothingItem::GetAssemblyItems(Gender gender) const {
  std::vector<AssemblySlot> slots;
  slots.reserve(clothingAssemblies.size());
  for (auto& a : clothingAssemblies)
    slots.push_back({DeserializeTargetType(a.attachTarget), gender == Gender::Female ? a.femalePrefab : a.malePrefab});
  return slots;
}

std::vector<TargetType> DataClothingItem::ExcludeSlots() const {
  std::vector<TargetType> slots;
  slots.reserve(excludeSlots.size());
  for (auto& key : excludeSlots) slots.push_back(DeserializeTargetType(key));
  return slots;
}

const DataClothingItem* DataClothing::GetItem(std::string_view id) const {
  for (auto& c : clothes)
    if (c.id == id) return &c;
  return nullptr;
}

const DataClothingSet* DataClothing::GetSet(std::string_view id) const {
  for (auto& s : sets)
    if (s.id == id) return &s;
  return nullptr;
}

std::map<TargetType, std::string> DataClothing::GetSetItems(std::string_view setId) const {
  std::map<TargetType, std::string> items;
  // An unknown set skips the loop. When two items share an attach slot the assignment overwrites,
  // so ids a then b on one slot leave only b.
  if (auto* set = GetSet(setId))
    for (auto& id : set->items)
      if (auto* item = GetItem(id)) items[item->AttachSlot()] = item->id;
  return items;
}

std::vector<const DataClothingItem*> DataClothing::GetGroupItems(TargetType slot) const {
  std::vector<const DataClothingItem*> items;
  for (auto& c : clothes)
    if (c.AttachSlot() == slot) items.push_back(&c);
  return items;
}

}  // namespace dravik
