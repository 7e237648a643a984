// Links with the game's own scheme that open the game from outside (a browser page handing back a
// login), and the game's return to the front. On a phone the system raises both; on the desktop the
// stand-in pages that play the outside world call Deliver and Resume.
#pragma once

#include <string>

#include "engine/core/callback.h"

namespace dravik::DeepLinks {

// The whole link, on the main thread.
Event<const std::string&>& OnDeepLink();
// The game is in front again after the player left it for another app (such as the browser).
Event<>& OnResumed();

void Deliver(const std::string& url);
void Resume();

}  // namespace dravik::DeepLinks
