// The clothing a driver wears, from an avatar's slot-to-item map and the wardrobe of the static data.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/player/avatar_state.h"
#include "data/static/clothing.h"
#include "visuals/car/combine_info.h"

namespace dravik {

// Each item as the wardrobe lists it, keyed by the item's own slot; unknown items are skipped. A
// required slot (helmet, jacket, shirt, pants, gloves, boots) that the avatar leaves out takes the
// item of the first initial set, when a set is given and holds one. The items point into the wardrobe,
// which must outlive them (the static data does).
// The items of the ids, each keyed by its own attach slot (not the slot that named it); empty and
// unknown ids are skipped.
AvatarSet::Items FetchClothing(const DataClothing& wardrobe, const std::map<TargetType, std::string>& itemIds);

AvatarSet::Items AvatarClothing(const DataClothing& wardrobe, const DataAvatarState& avatar,
                                const std::vector<std::string>& initialSets = {});

}  // namespace dravik
