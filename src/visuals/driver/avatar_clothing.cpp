/*
 * Fills the gaps in an avatar's required slots from the first initial set, then resolves the ids
 * to wardrobe items.
 */
#include "visuals/driver/avatar_clothing.h"

#include <algorithm>

#include "visuals/driver/driver_visualization.h"

namespace dravik {

AvatarSet::Items AvatarClothing(const DataClothing& wardrobe, const DataAvatarState& avatar,
                                const std::vector<std::string>& initialSets) {
  auto ids = avatar.Clothing();
  for (auto slot : DriverVisualization::REQUIRED_SLOTS) {
    // A slot present with an empty id counts as taken: the initial set does not fill it, and
    // FetchClothing then drops it.
    if (ids.contains(slot)) continue;
    if (initialSets.empty()) break;
    auto initial = wardrobe.GetSetItems(initialSets.front());
    if (auto found = initial.find(slot); found != initial.end()) ids.emplace(slot, found->second);
  }
  return FetchClothing(wardrobe, ids);
}

AvatarSet::Items FetchClothing(const DataClothing& wardrobe, const std::map<TargetType, std::string>& ids) {
  AvatarSet::Items items;
  for (const auto& [slot, id] : ids) {
    const auto* item = id.empty() ? nullptr : wardrobe.GetItem(id);
    if (!item) continue;
    // An item fits where it belongs, whichever slot named it.
    std::shared_ptr<const IAssembly> fitted(std::shared_ptr<const IAssembly>(), item);
    auto key = item->AttachSlot();
    auto same = std::find_if(items.begin(), items.end(), [&](auto& e) { return e.first == key; });
    // Two ids can lead to one attach slot. The map is walked in ascending slot order, so the later
    // one replaces the earlier.
    if (same != items.end()) same->second = fitted;
    else items.emplace_back(key, fitted);
  }
  return items;
}

}  // namespace dravik
