// The car development scene: four sample cars, assembled from their streamed parts with dressed
// drivers, raced by bots round a circuit, followed by a chase camera. For a look and for screenshots.
#pragma once

#include "engine/core/scene.h"

namespace dravik::devtools {

inline constexpr const char* CARS_SCENE = "DevCars";

void RegisterCarScene(SceneManager& scenes);

}  // namespace dravik::devtools
