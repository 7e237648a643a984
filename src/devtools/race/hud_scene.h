// The race HUD development scene: four assembled cars on a circuit, the local player's among them,
// with the whole in-race HUD over them: loading, tap to start, the countdown with the start game,
// speed, time, placement, split times, minimap, nitro, pause and finish. A row of buttons before the
// start picks the game mode (career, event, tutorial); the tutorial also walks the finger hint
// through every gesture. For a look, for scripts and for screenshots, until the real race scene.
#pragma once

#include "engine/assets/assets.h"
#include "engine/core/scene.h"

namespace dravik::devtools {

inline constexpr const char* HUD_SCENE = "DevHud";

// The cars load through the game's asset manager; until the start-up makes one, the scene makes its own.
void RegisterHudScene(SceneManager& scenes, Assets& assets);

}  // namespace dravik::devtools
