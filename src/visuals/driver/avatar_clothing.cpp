#include "visuals/driver/avatar_clothing.h"

namespace dravik {

AvatarSet::Items AvatarClothing(const DataClothing& wardrobe, const DataAvatarState& avatar) {
  AvatarSet::Items items;
  for (const auto& [slot, id] : avatar.Clothing()) {
    const auto* item = wardrobe.GetItem(id);
    if (!item) continue;
    items.emplace_back(slot, std::shared_ptr<const IAssembly>(std::shared_ptr<const IAssembly>(), item));
  }
  return items;
}

}  // namespace dravik
