// Where the player is (race state, game mode, main menu, open pages, fades), for screens that may show
// a popup only while the main menu is idle, and the one way to restart the game from its loading
// scene after an unrecoverable error, a sign-out or a forced restart.
#pragma once

#include <string_view>

#include "data/enums/game_mode.h"

namespace dravik::SessionHelpers {

inline constexpr const char* PRELOAD_SCENE = "scene_Preload";
inline constexpr const char* MAIN_MENU_SCENE = "scene_MainMenu";
inline constexpr float DEFAULT_FIXED_STEP = 1.0f / 45;

bool IsInGameState(int state);
bool IsInGameMode(GameMode mode);
bool IsInMainMenu();
bool IsPageOpen(std::string_view pageId);
// A tab page is active (no tab switch runs) and the top page is none, a tab page or the career overlay.
bool HasNoPopups();
bool IsInMainTab();
bool HasSinglePopup(std::string_view pageId);
// No full-screen fade runs (or there is no fader).
bool HasFaded();
bool AllowMainPopups();

// Leaves the room, drops the first-time flow, the pages, the request queue, the login, the race session
// and every persistent object, gives time its normal scale and step back, and loads the preload scene
// as the only scene, which builds everything anew.
void ReloadGame();

// Forgets what this machine keeps of the player, in three independent parts: the login (identity
// service user, login cookie, consents), the local data (settings, plain preferences, analytics files,
// attention markers) and the cached static data. Changes no scene; callers that restart reload after.
void ClearData(bool userIdentity, bool userData, bool staticData);

}  // namespace dravik::SessionHelpers
