// The game's two menu scenes: the loading scene ("scene_Preload"), where every run and restart
// begins with the start-up sequence, and the main menu ("scene_MainMenu") with its diorama, camera,
// tab pages and bar, and popups.
#pragma once

#include <functional>

#include "engine/core/scene.h"

namespace dravik::menus {

// ensureRunServices makes the objects that live for the whole run when a reload of the game has
// cleared them; the loading scene calls it first.
void RegisterMenuScenes(SceneManager& scenes, const std::function<void()>& ensureRunServices);

}  // namespace dravik::menus
