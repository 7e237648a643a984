// The engine showcase: one scene with most of what the engine draws and does, for a quick look and a
// screenshot. A jointed driver figure and a ball rolling over hilly ground, under the sun's shadows,
// below a themed dialog with a scrolling list, a text field, rich and coloured text, icons, and lines
// in Arabic, Japanese and Korean.
#pragma once

#include "engine/core/scene.h"

namespace dravik::devtools {

inline constexpr const char* SHOWCASE_SCENE = "EngineShowcase";

void RegisterShowcaseScene(SceneManager& scenes);

}  // namespace dravik::devtools
