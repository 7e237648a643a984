// The developer events screen: it lists the server's timed events with their running phase and
// track, and starts a race of the selected one through the event manager, as the events screens
// will. Reached from the development scenes' menu.
#pragma once

#include "engine/core/scene.h"

namespace dravik::devtools {

inline constexpr const char* DEV_EVENTS_SCENE = "DevEvents";

void RegisterDevEventScene(SceneManager& scenes);

}  // namespace dravik::devtools
