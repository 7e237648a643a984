// The clothing a driver wears, from an avatar's slot-to-item map and the wardrobe of the static data.
#pragma once

#include "data/player/avatar_state.h"
#include "data/static/clothing.h"
#include "visuals/car/combine_info.h"

namespace dravik {

// Each item as the wardrobe lists it; unknown items are skipped. The items point into the wardrobe,
// which must outlive them (the static data does).
AvatarSet::Items AvatarClothing(const DataClothing& wardrobe, const DataAvatarState& avatar);

}  // namespace dravik
