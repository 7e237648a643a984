// The world viewer: one of the five tracks with its world dressing, seen from a race camera's height
// at a point along the road. Buttons pick the track and step the camera along; scripts take pictures.
#pragma once

#include "engine/core/scene.h"

namespace dravik::devtools {

inline constexpr const char* WORLD_SCENE = "DevWorld";

void RegisterWorldScene(SceneManager& scenes);

}  // namespace dravik::devtools
