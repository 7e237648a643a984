#include "tools/bench/game_checks.h"

#include <vector>

#include "app/game_host.h"
#include "engine/core/world.h"
#include "engine/ui/selectable.h"
#include "frontend/startup/session_helpers.h"
#include "frontend/tabs/main_tabs.h"
#include "toolbox/fade/full_screen_fader.h"

namespace dravik::bench {

bool MenuUsable(GameHost& game) {
  return game.GetWorld().Scenes().ActiveName() == SessionHelpers::MAIN_MENU_SCENE && MainTabs::Initialized() &&
         !FullScreenFader::IsTransitioning() && MainTabs::ActivePage();
}

void AcceptConsent(GameHost& game) {
  auto& scenes = game.GetWorld().Scenes();
  std::vector<Ref<Object>> roots = scenes.Persistent().RootObjects();
  for (auto* scene : scenes.Loaded())
    for (auto& r : scene->RootObjects()) roots.push_back(r);
  for (auto& root : roots)
    if (auto accept = root->FindDeep("ConsentAccept", false); accept && accept->ActiveInHierarchy())
      if (auto button = accept->Get<ui::Button>()) return button->Press();
}

}  // namespace dravik::bench
