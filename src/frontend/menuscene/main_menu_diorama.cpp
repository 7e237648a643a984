/*
 * Picks a backdrop scene for the menu from the track last played, loads it beside the current
 * scene and applies its sky and fog. Ambient light is derived from the global render settings, so
 * it is recomputed after those have been replaced.
 */
#include "frontend/menuscene/main_menu_diorama.h"

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "toolbox/prefs/prefs_value.h"

namespace dravik {

void DioramaRenderSettings::Load() const {
  auto& look = RenderSettings::Current();
  look.skyTop = skyTop;
  look.skyHorizon = skyHorizon;
  look.skyBottom = skyBottom;
  look.reflectionIntensity = skyboxIntensity;
  look.fogColor = fogColor;
  look.fogDensity = fogDensity;
  look.fog = FogMode::Exponential;
}

void DioramaRenderSettings::Refresh() {
  const auto& look = RenderSettings::Current();
  skyTop = look.skyTop;
  skyHorizon = look.skyHorizon;
  skyBottom = look.skyBottom;
  skyboxIntensity = look.reflectionIntensity;
  fogColor = look.fogColor;
  fogDensity = look.fogDensity;
}

void RecomputeEnvironmentLighting(float intensity) {
  auto& look = RenderSettings::Current();
  // An intensity of zero or less falls back to the current setting. The three weights add up to 1,
  // so a sky with 0.8 red throughout and intensity 1 gives an ambient red of 0.44.
  float k = 0.55f * (intensity > 0 ? intensity : look.reflectionIntensity);
  auto mix = [&](float Color::*channel) {
    return (look.skyTop.*channel * 0.35f + look.skyHorizon.*channel * 0.45f + look.skyBottom.*channel * 0.2f) * k;
  };
  look.ambient = Color{mix(&Color::r), mix(&Color::g), mix(&Color::b), 1};
}

size_t MainMenuDiorama::ChooseIndex(std::string_view previousTrack, size_t count) {
  size_t index = 0;
  if (previousTrack.empty())
    index = 0;
  else if (previousTrack.find(TRACK_KEY_JUNGLE) != std::string_view::npos)
    index = 3;
  else if (previousTrack.find(TRACK_KEY_FOREST) != std::string_view::npos)
    index = 2;
  else if (previousTrack.find(TRACK_KEY_ARCTIC) != std::string_view::npos)
    index = 1;
  // An index past the end falls back to the first diorama: index 3 with three entries becomes 0.
  // Zero is tested first because count - 1 would wrap around for an unsigned count.
  return count == 0 || index > count - 1 ? 0 : index;
}

std::string MainMenuDiorama::PreviousTrack() {
  static PrefsString previous(PREVIOUS_TRACK_KEY);
  // The static value outlives the call, so it is reloaded to pick up a track stored since.
  previous.Reload();
  return previous.Value();
}

Task MainMenuDiorama::LoadDiorama() {
  // One frame of grace lets the list be filled after this task has started.
  if (dioramas.empty()) co_await NextFrame{};
  if (dioramas.empty()) {
    // Nothing to show: the menu stands before the plain sky.
    RecomputeEnvironmentLighting(RenderSettings::Current().reflectionIntensity);
    co_return;
  }
  size_t index = ChooseIndex(PreviousTrack(), dioramas.size());
  // This reference is held across the wait below, so the list must not change until loading is
  // done.
  const auto& chosen = dioramas[index];
  loadedIndex = index;
  float intensity = RenderSettings::Current().reflectionIntensity;
  if (!chosen.sceneAddress.empty() && World::Exists()) {
    auto& scenes = World::Get().Scenes();
    if (scenes.IsRegistered(chosen.sceneAddress)) {
      // Additive loading keeps the scenes that are already open, the menu's among them.
      auto load = scenes.Load(chosen.sceneAddress, LoadMode::Additive);
      co_await Until{[load] { return load.IsDone(); }};
      chosen.renderSettings.Load();
      intensity = chosen.renderSettings.skyboxIntensity;
    }
  }
  RecomputeEnvironmentLighting(intensity);
}

}  // namespace dravik
