/*
 * Decides whether a running game has reached a usable main menu.
 */
#include "tools/bench/game_checks.h"


#include "app/game_host.h"
#include "engine/core/world.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/tabs/main_tabs.h"
#include "toolbox/fade/full_screen_fader.h"

namespace dravik::bench {

bool MenuUsable(GameHost& game) {
  // ActivePage comes last, so it is asked only once the tabs are initialized.
  return game.GetWorld().Scenes().ActiveName() == SessionHelpers::MAIN_MENU_SCENE && MainTabs::Initialized() &&
         !FullScreenFader::IsTransitioning() && MainTabs::ActivePage();
}

}  // namespace dravik::bench
