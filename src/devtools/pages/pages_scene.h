// A development scene for the menu framework: a full-screen page with buttons that open the
// confirmation and input dialogs and a network-style retry dialog, for looking at them on any screen.
#pragma once

#include "engine/core/scene.h"

namespace dravik::devtools {

inline constexpr const char* PAGES_SCENE = "DevPages";
inline constexpr const char* DEV_PAGE_ID = "DEV_PAGES";

void RegisterPagesScene(SceneManager& scenes);

}  // namespace dravik::devtools
