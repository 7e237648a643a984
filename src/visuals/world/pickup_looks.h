// The look of the track's pickups: a floating nitro can in every nitro pickup and a row of chevron
// signs across the road in every boost marker, both models of the scenery content. Each look gets
// an animator that turns and bobs it, and plays "collect" (a swell, then gone) when the local
// player's car takes the pickup. A can hangs under its pickup, which shows and hides it with its own
// visibility; a marker's look stands beside the marker (which goes inactive when driven through) and
// follows it, so its "collect" still plays.
#pragma once

#include "engine/core/object.h"

namespace dravik {

// Dresses the pickups under the track's trigger root; returns how many it dressed.
int BuildPickupLooks(Ref<Object> track);

}  // namespace dravik
