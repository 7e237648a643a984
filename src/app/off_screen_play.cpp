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

void AcceptConsent(GameHost& game) {
  auto& scenes = game.GetWorld().Scenes();
  std::vector<Ref<Object>> roots = scenes.Persistent().RootObjects();
  for (auto* scene : scenes.Loaded())
    for (auto& r : scene->RootObjects()) roots.push_back(r);
  for (auto& root : roots)
    if (auto accept = root->FindDeep("ConsentAccept", false); accept && accept->ActiveInHierarchy())
      if (auto button = accept->Get<ui::Button>()) return button->Press();
}

}  // namespace dravik
