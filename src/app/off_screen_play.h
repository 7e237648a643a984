// What the programs and tests that play the whole game off screen share: keeping the graphics driver
// loaded to the end, and answering the consent banner as a returning player once did.
#pragma once

namespace dravik {

class GameHost;

// The GL driver unloads its modules with the game's window, and with them the globals that still point
// at its one-time allocations, which the leak check at exit would then report under no module's name.
// Held loaded, those allocations stay reachable, as they are while the game runs.
void PinGraphicsDriver();

// Presses the banner's accept (or reject) button when it shows, in any loaded scene.
void AcceptConsent(GameHost& game);
void RefuseConsent(GameHost& game);

}  // namespace dravik
