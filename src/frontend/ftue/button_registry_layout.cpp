#include "engine/ui/theme.h"
#include "frontend/ftue/button_registry.h"
#include "frontend/ui/sort_layers.h"

namespace dravik {

Ref<ButtonRegistry> ButtonRegistry::Create(std::string name) {
  auto holder = Object::Create(std::move(name));
  auto manager = holder->Add<ButtonRegistry>();
  // The dimmer covers the screen and swallows every touch that misses a lifted control.
  auto dimmer = ui::Node::Root("FtueDimmer", GetSortOrder(SortId::FtueDimmer));
  dimmer.Panel("Shade", theme::palette::DIMMER).Fill();
  manager->canvas = dimmer.Obj()->Get<ui::Canvas>();
  dimmer.Obj()->SetActive(false);
  return manager;
}

}  // namespace dravik
