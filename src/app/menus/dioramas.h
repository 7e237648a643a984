// The four environment dioramas behind the main menu (desert, arctic, forest, jungle): a patch of
// shaped ground around a stone podium where the player's car stands, with rocks and trees, each under
// its own sky and fog. Each is a scene of its own, loaded beside the menu.
#pragma once

#include <vector>

#include "engine/core/scene.h"
#include "frontend/menuscene/main_menu_diorama.h"

namespace dravik::menus {

// The height of the podium's top, where the player's car stands, in metres.
constexpr float PODIUM_TOP = 0.35f;

// Registers "diorama_Desert" .. "diorama_Jungle".
void RegisterDioramaScenes(SceneManager& scenes);
// The menu's list, in the order the chooser expects: Desert, Arctic, Forest, Jungle.
std::vector<MainMenuDiorama::Diorama> DioramaList();
// Ground height of the dioramas at a point, in metres.
float DioramaGround(float x, float z);

}  // namespace dravik::menus
