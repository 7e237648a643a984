// The ghost development scene: the desert track as the game builds it, and the ghosts the server
// serves for it, fetched and read by the ghosts manager and replayed on their recorded lines, with a
// chase camera on the fastest and their names and times along the top. A ghost that cannot be had
// shows the error instead. For a look and for screenshots.
#pragma once

#include "engine/core/scene.h"

namespace dravik::devtools {

inline constexpr const char* GHOSTS_SCENE = "DevGhosts";

void RegisterGhostScene(SceneManager& scenes);

}  // namespace dravik::devtools
