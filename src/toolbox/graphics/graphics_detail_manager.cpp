#include "toolbox/graphics/graphics_detail_manager.h"

#include <algorithm>

#include "engine/core/world.h"

namespace dravik {

namespace {
// At Low a phone-sized screen shows far things a few pixels high at half the distance.
constexpr float LOW_LOD_BIAS = 0.5f;
}  // namespace

DetailLevel GraphicsDetailManager::LevelFor(Settings::Quality quality) {
  switch (quality) {
    case Settings::Quality::Low: return DetailLevel::Low;
    case Settings::Quality::Medium: return DetailLevel::Medium;
    default: return DetailLevel::High;
  }
}

void GraphicsDetailManager::AddChangeListener(IDetailChangeListener* listener) {
  if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
    listeners.push_back(listener);
}

void GraphicsDetailManager::RemoveChangeListener(IDetailChangeListener* listener) { std::erase(listeners, listener); }

DetailLevel GraphicsDetailManager::CurrentDetailLevel() {
  return HasInstance() ? Instance()->detail.level : DetailLevel::Undefined;
}

void GraphicsDetailManager::PlugRenderer(std::function<void(const RenderDetail&)> apply) {
  renderer = std::move(apply);
  if (renderer && HasInstance() && Instance()->detail.level != DetailLevel::Undefined) renderer(Instance()->detail);
}

void GraphicsDetailManager::SetQuality(Settings::Quality quality) {
  detail.level = LevelFor(quality);
  detail.shadows = detail.level != DetailLevel::Low;
  detail.lodBias = detail.level == DetailLevel::Low ? LOW_LOD_BIAS : 1;
  // A close view asked for before High was chosen (the menu, switched to High in its settings) gets
  // its shadow set now.
  detail.closeupShadows = detail.level == DetailLevel::High && closeupWanted;
  if (renderer) renderer(detail);
  Notify();
}

void GraphicsDetailManager::SetCloseupShadows(bool on) {
  closeupWanted = on;
  if (detail.level != DetailLevel::High || (!on && !detail.closeupShadows)) return;
  // Asked again while on, the renderer hears it again: a sun that has been given shadows since (the
  // weather sets up its sun after the scene has loaded) joins the set.
  detail.closeupShadows = on;
  if (renderer) renderer(detail);
}

void GraphicsDetailManager::Notify() {
  auto copy = listeners;  // listeners may come and go while told
  for (auto* l : copy)
    if (std::find(listeners.begin(), listeners.end(), l) != listeners.end()) l->OnGraphicsDetailChanged(detail.level);
}

// The scene listener is bound to this manager and drops with it.
void GraphicsDetailManager::Awake() {
  World::Get().Scenes().onSceneLoaded.Add(Bind([this](const std::string&, LoadMode) {
    if (detail.level != DetailLevel::Undefined) Notify();
  }));
}

}  // namespace dravik
