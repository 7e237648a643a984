// A development scene for the menu framework: a full-screen page with buttons that open the
// dialogs (confirmation, input, network retry, orientation choice, how-to-play comic, message box), a
// tab strip and a few widgets, for looking at them on any screen.
#pragma once

#include <functional>

#include "engine/core/scene.h"

namespace dravik::devtools {

inline constexpr const char* PAGES_SCENE = "DevPages";
inline constexpr const char* DEV_PAGE_ID = "DEV_PAGES";
// The message box has no id of its own in the game; the scene gives it one.
inline constexpr const char* DEV_MESSAGE_BOX_ID = "DEV_MESSAGE_BOX";

// makePages makes the game's menu pages (all but the tabs) in the scene, so that every one of them
// opens here as it does in the menus.
void RegisterPagesScene(SceneManager& scenes, std::function<void()> makePages);

}  // namespace dravik::devtools
