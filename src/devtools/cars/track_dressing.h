// Paint for a generated track in the development scenes, until the landscapes dress it: the road and
// its shoulders as a coloured, flat-shaded strip with mud and water patches where the track has them,
// and the terrain around it tinted by height.
#pragma once

#include "engine/core/object.h"
#include "simulation/authoring/track_generator.h"

namespace dravik::devtools {

// Adds the drawn road and terrain under the track's root.
void DressTrack(const TrackPlan& plan, Ref<Object> root);

}  // namespace dravik::devtools
