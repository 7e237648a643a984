// A development scene for the menu framework: a full-screen page with buttons that open the
// dialogs (confirmation, input, network retry, orientation choice, how-to-play comic, message box), a
// tab strip and a few widgets, for looking at them on any screen.
#pragma once

#include "engine/core/scene.h"

namespace dravik::devtools {

inline constexpr const char* PAGES_SCENE = "DevPages";
inline constexpr const char* DEV_PAGE_ID = "DEV_PAGES";
// The message box has no id of its own in the game; the scene gives it one.
inline constexpr const char* DEV_MESSAGE_BOX_ID = "DEV_MESSAGE_BOX";

void RegisterPagesScene(SceneManager& scenes);

}  // namespace dravik::devtools
