// The car development scene: four sample cars, assembled from their streamed parts with dressed
// drivers, shown close up on the grid of a generated track and then raced by bots under the race camera.
#pragma once

#include "engine/core/scene.h"

namespace dravik::devtools {

inline constexpr const char* CARS_SCENE = "DevCars";

void RegisterCarScene(SceneManager& scenes);

}  // namespace dravik::devtools
