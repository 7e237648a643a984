// The developer matchmaking screen: it connects to the room service as the logged-in player, joins
// the fixed development room or a test room matched through the lobby filter, lists who is in it,
// and lets the room's master pick a track and start the race for everyone. Reached from the
// development scenes' menu.
#pragma once

#include "engine/core/scene.h"
#include "toolbox/core/scenes.h"

namespace dravik::devtools {

inline constexpr std::string_view DEV_ROOM_SCENE = Scenes::MATCHMAKING;

void RegisterDevRoomScene(SceneManager& scenes);

}  // namespace dravik::devtools
