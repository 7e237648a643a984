// The look of the track's pickups: a floating nitro can in every nitro pickup and a row of chevron
// signs across the road in every boost marker, both models of the scenery content. Each pickup gets
// an animator that turns and bobs the look, and plays "collect" (a swell, then gone) when the local
// player's car takes it; the trigger shows and hides the look with its own visibility.
#pragma once

#include "engine/core/object.h"

namespace dravik {

// Dresses the pickups under the track's trigger root; returns how many it dressed.
int BuildPickupLooks(Ref<Object> track);

}  // namespace dravik
