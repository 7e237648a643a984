// What the benches that run the whole game off screen look for: a main menu the player can use, and
// the consent banner, answered as a returning player once did.
#pragma once

namespace dravik {
class GameHost;
}

namespace dravik::bench {

// The main menu's scene is active, its tabs are built, no fade runs and a tab page shows.
bool MenuUsable(GameHost& game);

}  // namespace dravik::bench
