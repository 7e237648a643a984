#include "app/off_screen_play.h"

#include <dlfcn.h>
#include <link.h>

#include <string_view>
#include <vector>

#include "app/game_host.h"
#include "engine/core/world.h"
#include "engine/ui/selectable.h"

namespace dravik {

void PinGraphicsDriver() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        if (name.find("dri") != std::string_view::npos || name.find("gallium") != std::string_view::npos ||
            name.find("mesa") != std::string_view::npos || name.find("EGL") != std::string_view::npos)
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

namespace {
// Presses the consent dialog's button of that name when it is showing.
void PressConsentButton(GameHost& game, std::string_view name) {
  auto& scenes = game.GetWorld().Scenes();
  std::vector<Ref<Object>> roots = scenes.Persistent().RootObjects();
  for (auto* scene : scenes.Loaded())
    for (auto& r : scene->RootObjects()) roots.push_back(r);
  for (auto& root : roots)
    if (auto button = root->FindDeep(name, false); button && button->ActiveInHierarchy())
      if (auto b = button->Get<ui::Button>()) return b->Press();
}
}  // namespace

void AcceptConsent(GameHost& game) { PressConsentButton(game, "ConsentAccept"); }
void RefuseConsent(GameHost& game) { PressConsentButton(game, "ConsentReject"); }

}  // namespace dravik
