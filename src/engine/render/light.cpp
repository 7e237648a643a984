/*
 * Enabled lights register themselves in a shared list, which the sun lookup searches when no sun
 * is assigned.
 */
#include "engine/render/light.h"

#include <algorithm>

namespace dravik {
namespace {
std::vector<Ref<Light>>& Registry() {
  static std::vector<Ref<Light>> lights;
  return lights;
}
}  // namespace

void Light::OnEnable() { Registry().push_back(Ref<Light>(this)); }

void Light::OnDisable() {
  std::erase_if(Registry(), [this](const Ref<Light>& l) { return !l || l.Get() == this; });
}

std::vector<Ref<Light>> Light::All() {
  auto& reg = Registry();
  // Drops references to destroyed lights before any is followed.
  std::erase_if(reg, [](const Ref<Light>& l) { return !l; });
  std::vector<Ref<Light>> out;
  for (auto& l : reg)
    if (l->IsActiveAndEnabled()) out.push_back(l);
  return out;
}

RenderSettings& RenderSettings::Current() {
  static RenderSettings settings;
  return settings;
}

Ref<Light> RenderSettings::Sun() {
  auto& s = Current();
  // An assigned sun that is switched off means no sun at all; no other directional light takes its
  // place.
  if (s.sun) return s.sun->IsActiveAndEnabled() ? s.sun : Ref<Light>();
  for (auto& l : Light::All())
    if (l->type == LightType::Directional) return l;
  return {};
}

}  // namespace dravik
