/*
 * Turns one of a scene's weather variants into live state: sun transform, shadow setup, shader
 * globals, renderer settings and a reflection cube. OnEnable starts a coroutine that picks a
 * variant, waits for its sky, then applies sun, shader values and probe in that order, since later
 * steps read what earlier ones wrote. Listeners, the last pick, kept reflections and the sun and
 * shadow readings are static and carry over between scenes. Studio lights sit on top as a
 * temporary override that stores the weather's values and later puts them back. Destruction clears
 * the probe and colour table globals if they are still this instance's.
 */
#include "visuals/world/weather.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/color_lut.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "toolbox/core/layers.h"

namespace dravik {

namespace {

// Walks the loaded scenes depth first, parents before children, until visit returns true, which
// ends the whole walk and not just the current branch.
void ForEachObject(const std::function<bool(Object&)>& visit) {
  auto& scenes = World::Get().Scenes();
  std::function<bool(Object&)> walk = [&](Object& o) {
    // An inactive object hides its whole subtree from the walk, so tagged lookups never find
    // anything beneath it.
    if (!o.ActiveInHierarchy()) return false;
    if (visit(o)) return true;
    for (auto& child : o.Children())
      if (walk(*child)) return true;
    return false;
  };
  for (Scene* scene : scenes.Loaded())
    for (auto& root : scene->RootObjects())
      if (walk(*root)) return;
}

// Whole hours of local time in seconds, wrapped to 0..23. Adding 24 before the last modulo handles
// negative times: -1800 s floors to hour -1, and -1 + 24 gives 23.
int LocalHour() {
  double local = World::Get().Wall().LocalNow();
  return static_cast<int>(std::fmod(std::floor(local / 3600), 24.0) + 24) % 24;
}

// Haze in the engine's linear fog: from the start distance, thicker the higher the exponent.
void ApplyFogToRenderer(const FogSettings& fog) {
  auto& look = RenderSettings::Current();
  look.fog = FogMode::Linear;
  look.fogColor = fog.primaryColor;
  look.fogStart = fog.startDistance;
  // The ramp is 250 m long at exponent 1 and shortens as the exponent grows: start 40 and exponent
  // 2 end at 165. The floor of 0.05 avoids a division by zero and caps the ramp at 5000 m.
  look.fogEnd = fog.startDistance + 250 / std::max(0.05f, fog.exponent);
}

}  // namespace

// ---- TimedWeather ----

int TimedWeather::Setting::GetVariantIndex(Random& random) const {
  // An entry without variants falls back to variant 0. Below, the draw has to exclude its upper
  // bound, as the result indexes the vector directly.
  if (variants.empty()) return 0;
  return variants[static_cast<size_t>(random.Range(0, static_cast<int>(variants.size())))];
}

// Finds the last entry already started at this hour by stepping forward while the next one has
// begun. With starts 6, 12 and 18, hour 13 stops at the 12 entry and hour 3 stays on the first.
// The loop ends at the first later start, so the entries must be ascending.
int TimedWeather::GetVariantIndex(int hour, Random& random) const {
  if (settings.empty()) return 0;  // nothing to stop at: the first variant
  size_t at = 0;
  while (at + 1 < settings.size() && settings[at + 1].startTime <= hour) ++at;
  return settings[at].GetVariantIndex(random);
}

// ---- statics ----

void Weather::AddChangeListener(IWeatherChangeListener* listener) {
  // Null and already registered listeners are ignored, so one removal is enough however often a
  // listener was added. The list is created on first use and holds plain pointers it doesn't own.
  if (!listener) return;
  if (!changeListeners) changeListeners = new std::vector<IWeatherChangeListener*>();
  if (std::find(changeListeners->begin(), changeListeners->end(), listener) == changeListeners->end())
    changeListeners->push_back(listener);
}

void Weather::RemoveChangeListener(IWeatherChangeListener* listener) {
  if (!changeListeners) return;
  std::erase(*changeListeners, listener);
}

bool Weather::IsListenerRegistered(IWeatherChangeListener* listener) {
  return changeListeners && !changeListeners->empty() &&
         std::find(changeListeners->begin(), changeListeners->end(), listener) != changeListeners->end();
}

// Works on a snapshot, so a listener added during the round is not told until the next one.
void Weather::PostWeatherChangedMessage() {
  if (!changeListeners) return;
  auto copy = *changeListeners;  // listeners may leave while they are told
  for (auto* l : copy) {
    // An earlier listener may have removed this one and destroyed it; the check compares addresses
    // only, so a stale pointer is never followed.
    if (!IsListenerRegistered(l)) continue;
    try {
      l->OnWeatherSettingsChanged();
    } catch (const std::exception& e) {
      Log::Warning("weather", "listener {} failed: {}", l->ListenerName(), e.what());
    }
  }
}

// The mode is remembered statically, so SetupShadows can apply it again after a scene load or a
// change of graphics detail.
void Weather::SetShadowDistance(bool diorama) {
  shadowDistanceMode = diorama ? ShadowDistanceMode::Diorama : ShadowDistanceMode::Ingame;
  ApplyShadowDistance();
}

void Weather::ApplyShadowDistance() {
  bool diorama = shadowDistanceMode == ShadowDistanceMode::Diorama;
  if (GraphicsDetailManager::HasInstance()) GraphicsDetailManager::Instance()->SetCloseupShadows(diorama);
  // Shadows are gone at start plus distance: 20 + 10 = 30 m for the diorama, 50 + 25 = 75 m in
  // game, the latter equal to MaxShadowDistance.
  ShaderGlobals::SetFloat("_ShadowFadeStart", diorama ? SHADOW_FADE_START_DIORAMA : SHADOW_FADE_START_INGAME);
  ShaderGlobals::SetFloat("_ShadowFadeDistance", diorama ? SHADOW_FADE_DISTANCE_DIORAMA : SHADOW_FADE_DISTANCE_INGAME);
}

// Indexed by layer number; 0 means no limit. Small foliage has faded out by 75 + 20 = 95 m, so
// cutting it at 100 m doesn't show as popping.
std::array<float, 32> Weather::LayerCullDistances() {
  std::array<float, 32> out{};
  auto names = Layers::All();
  for (size_t i = 0; i < names.size() && i < out.size(); ++i)
    if (names[i] == "SmallFoliage") out[i] = 100;
  return out;
}

uint32_t Weather::RaycastMask() { return Layers::GetMask({"Default", "Terrain", "RoadWorldSpace", "Diorama"}); }

std::shared_ptr<Texture> Weather::ReflectionProbe() { return ShaderGlobals::GetTexture("_ReflectionProbe"); }

// Returns the first active match in walk order, or an empty reference. With several objects of one
// tag, scene and hierarchy order decide.
Ref<Object> Weather::FindTaggedObject(std::string_view tag) {
  Ref<Object> found;
  ForEachObject([&](Object& o) {
    if (o.Tag() != tag) return false;
    found = Ref<Object>(&o);
    return true;
  });
  return found;
}

Ref<Object> Weather::SkyDome() { return FindTaggedObject("Sky"); }

void Weather::ResetStatics() {
  lastWeather.clear();
  keptReflections.clear();
  // Frees the list, not the listeners; whoever is still interested has to register again.
  delete changeListeners;
  changeListeners = nullptr;
  useShadows = false;
  nightTime = false;
  sunLightDirection = {0, -1, 0};
  shadowDistanceMode = ShadowDistanceMode::Diorama;
}

// ---- the instance ----

float Weather::SunIntensity() const { return sun ? sun->intensity : 0; }
void Weather::SetSunIntensity(float value) {
  if (sun) sun->intensity = value;
}

void Weather::Awake() { GraphicsDetailManager::AddChangeListener(this); }

// Undoes the registration from Awake, as the detail manager was given this object's address.
void Weather::OnDestroy() {
  GraphicsDetailManager::RemoveChangeListener(this);
  activeSkyTexture.reset();
  // A scene shown next without a weather of its own is neither graded nor reflected with this one's.
  if (auto lut = lutSet.lock(); lut && ShaderGlobals::GetTexture("_ColorLut") == lut) SetLutGlobal(nullptr, 0);
  if (auto probe = probeSet.lock(); probe && ShaderGlobals::GetTexture("_ReflectionProbe") == probe)
    SetProbeGlobal(nullptr);
}

void Weather::SetProbeGlobal(std::shared_ptr<Texture> probe) {
  // The weak reference is taken before the move below empties the pointer. Being weak, it lets
  // OnDestroy recognise its own texture without keeping it alive.
  probeSet = probe;
  ShaderGlobals::SetTexture("_ReflectionProbe", std::move(probe));
}

void Weather::SetLutGlobal(std::shared_ptr<Texture> lut, float opacity) {
  lutSet = lut;
  ShaderGlobals::SetTexture("_ColorLut", std::move(lut));
  ShaderGlobals::SetFloat("_ColorLutOpacity", opacity);
}

void Weather::OnEnable() {
  // Start-up runs once per instance; disabling and enabling the object again doesn't pick a new
  // weather.
  if (hashed) return;
  hashed = true;  // names are looked up by the material system itself; nothing to cache beyond this
  StartTask(Initialize());
}

Task Weather::Initialize() {
  // The variant is awaited first because it sets primaryFogColor, which the camera background
  // takes below.
  if (!weatherVariants.empty()) co_await task_ActivateVariant(GetRandomWeatherIndex());
  auto camera = Camera::Main();
  while (!camera) {
    co_await NextFrame{};
    camera = Camera::Main();
  }
  camera->backgroundColor = primaryFogColor;
  PostWeatherChangedMessage();
  // Set last: until then OnGraphicsDetailChanged does nothing, as SetupShadows reads the current
  // detail itself during start-up.
  initialized = true;
}

// The timed path neither reads nor changes lastWeather; only the chance path keeps that memory. An
// index from the timed settings that lies outside the variants becomes 0.
int Weather::GetRandomWeatherIndex() {
  auto& random = World::Get().Rng();
  if (auto timed = Get<TimedWeather>()) {
    int pick = timed->GetVariantIndex(LocalHour(), random);
    return pick < 0 || pick >= static_cast<int>(weatherVariants.size()) ? 0 : pick;
  }
  std::vector<size_t> candidates;
  int sum = 0;
  for (size_t i = 0; i < weatherVariants.size(); ++i) {
    auto& v = weatherVariants[i];
    if (!v.settings || v.probability <= 0) continue;
    // Unnamed settings are never excluded, since an empty name can't identify the previous pick.
    if (!lastWeather.empty() && !v.settings->name.empty() && v.settings->name == lastWeather) continue;
    candidates.push_back(i);
    sum += v.probability;
  }
  // Happens, for example, when the sole variant was also the last pick. Forgetting the name makes
  // it eligible again next time.
  if (candidates.empty()) {
    lastWeather.clear();
    return 0;
  }
  size_t picked = candidates.front();
  if (candidates.size() > 1) {
    // Each candidate owns a slice of 0..sum as wide as its probability. Weights 2 and 1 give sum
    // 3: draws 0 and 1 take the first, draw 2 the second.
    int r = random.Range(0, sum);
    int s = 0;
    for (size_t i : candidates) {
      int w = weatherVariants[i].probability;
      if (s <= r && r < s + w) {
        picked = i;
        break;
      }
      s += w;
    }
  }
  lastWeather = weatherVariants[picked].settings->name;
  return static_cast<int>(picked);
}

Task Weather::task_ActivateVariant(int index) {
  if (weatherVariants.empty() || index < 0 || index >= static_cast<int>(weatherVariants.size())) co_return;
  // A copy, so that the settings stay alive across the wait for the sky even if the variant list
  // changes meanwhile.
  auto config = weatherVariants[static_cast<size_t>(index)];
  if (!config.settings) co_return;
  activeVariant = index;
  std::string path = config.settings->skyAssetPath;
  // Drops the ten characters of the prefix: "Resources/Skies/DesertNoon" becomes
  // "Skies/DesertNoon", the key under which BuildWeather adds that sky to the library.
  if (path.starts_with("Resources/")) path = path.substr(10);
  co_await task_LoadSkyAsset(path);
  // Runs after the load because the lens flare reads the active sky, and before the bake so that
  // the capture sees the sun in place.
  ApplySunSettings(config.sunAltitude, config.sunAzimuth, *config.settings);
  // Without a sky the shader globals keep their former values and no reflection is captured; the
  // sun settings still apply.
  if (activeSkyTexture) {
    ApplyShaderProperties(*config.settings);
    BakeReflectionProbe();
  }
}

Task Weather::task_LoadSkyAsset(std::string path) {
  activeSkyTexture.reset();
  co_await NextFrame{};  // the built-in store answers on the next frame
  activeSkyTexture = SkyLibrary::Find(path);
}

// Only the direction matters for the light, so the object stays put and is turned. From facing +Z,
// altitude 90 points it straight down; azimuth then swings it about the vertical. Altitude must
// come first, since both turns use world axes. The clamp keeps the light from shining upwards.
void Weather::PlaceLikeSun(Object& o, float altitude, float azimuth) const {
  o.SetLocalPosition({0, 0, -1});
  o.SetLocalScale(Vec3(1));
  o.LookAt(Owner().Position());
  o.SetRotation(AngleAxis(Clamp(altitude, 0, 90), axis::RIGHT) * o.Rotation());
  o.SetRotation(AngleAxis(azimuth, axis::UP) * o.Rotation());
}

void Weather::ApplySunSettings(float altitude, float azimuth, const WeatherSettings& settings) {
  if (sun) {
    sun->color = settings.sun.color;
    sun->intensity = settings.sun.intensity;
  }
  currentSunAltitude = altitude;
  currentSunAzimuth = azimuth;
  SetSunPosition(altitude, azimuth);
  SetupShadows();
  if (settings.showStars)
    if (auto stars = Owner().GetInChildren<Stars>()) stars->CreateStars();
  // Read after SetSunPosition, so it is the new direction in which the light travels. Without a
  // sun the previous value stays.
  if (sun) sunLightDirection = sun->Owner().Forward();
  nightTime = settings.nightTime;
}

void Weather::SetSunPosition(float altitude, float azimuth) {
  if (sun) PlaceLikeSun(sun->Owner(), altitude, azimuth);
  RefreshSceneLensFlare(azimuth);
  if (auto dome = SkyDome()) dome->SetRotation(Euler(-90, azimuth - 90, 0));
}

// Without a detail manager shadows count as allowed. The shadow distance cancels out of the bias:
// a map of 2048 texels gives 0.04 * 10 / 4096, about 0.0001, at any distance.
void Weather::SetupShadows() {
  bool allowed = !GraphicsDetailManager::HasInstance() || GraphicsDetailManager::Instance()->Detail().shadows;
  if (allowed) {
    if (sun) {
      sun->shadows = ShadowMode::Hard;
      sun->shadowDistance = MaxShadowDistance();
      // The bias is given in texels of the shadow map; the light takes tenths of its depth range, which
      // is twice the shadow distance, and a texel is the distance over the map's resolution.
      sun->shadowBias = SUN_SHADOW_BIAS * 10 / (2 * static_cast<float>(std::max(sun->shadowResolution, 1)));
      sun->shadowNormalBias = SUN_SHADOW_NORMAL_BIAS;
      sun->shadowNearPlane = SUN_SHADOW_NEAR_PLANE;
    }
    ApplyShadowDistance();
    useShadows = true;
  } else {
    if (sun) sun->shadows = ShadowMode::None;
    useShadows = false;
  }
}

void Weather::RefreshSceneLensFlare(float azimuth) {
  // The old flare goes first, so a sky without flare settings leaves none behind.
  LensFlareHelper::ClearExistingFlareObject();
  auto tagged = FindTaggedObject("SceneLensFlare");
  if (!tagged) return;
  auto helper = tagged->Get<LensFlareHelper>();
  if (!helper || !activeSkyTexture || !activeSkyTexture->lensFlareSettings) return;
  helper->UpdateSceneLensFlare(activeSkyTexture->lensFlareSettings, Owner(), activeSkyTexture->lensFlareAltitude, azimuth);
}

// Needs a loaded sky, which task_ActivateVariant checks. It must run before BakeReflectionProbe,
// which uses the fog colour set here for its key and its capture.
void Weather::ApplyShaderProperties(const WeatherSettings& s) {
  ambientSkyColor = activeSkyTexture->approximateColor;
  ShaderGlobals::SetColor("_AmbientColor", ambientSkyColor);
  ShaderGlobals::SetFloat("_AmbientLightAmount", s.environmentLight.ambientLightIntensity);
  ShaderGlobals::SetFloat("_EnvironmentLightAmount", s.environmentLight.environmentLightIntensity);
  ShaderGlobals::SetFloat("_FoliageFadeStart", SMALL_FOLIAGE_FADE_START);
  ShaderGlobals::SetFloat("_FoliageFadeDistance", SMALL_FOLIAGE_FADE_DISTANCE);
  ShaderGlobals::SetFloat("_VegetationIndirectLightFadeStart", TREES_INDIRECT_LIGHT_FADE_START);
  ShaderGlobals::SetFloat("_VegetationIndirectLightFadeDistance", TREES_INDIRECT_LIGHT_FADE_DISTANCE);
  ShaderGlobals::SetFloat("_UltraLowTreesLODFadeStart", ULTRA_LOW_TREES_FADE_START);
  ShaderGlobals::SetFloat("_UltraLowTreesLODFadeDistance", ULTRA_LOW_TREES_FADE_DISTANCE);
  primaryFogColor = s.fog.primaryColor;
  ShaderGlobals::SetColor("_FogColor", primaryFogColor);
  ShaderGlobals::SetColor("_HorizonColorLeft", s.fog.horizonColorLeft);
  ShaderGlobals::SetColor("_HorizonColorRight", s.fog.horizonColorRight);
  ShaderGlobals::SetColor("_HorizonColorBack", s.fog.horizonColorBack);
  ShaderGlobals::SetColor("_SunDiscColor", s.fog.sunDiscColor);
  ShaderGlobals::SetFloat("_FogStartDistance", s.fog.startDistance);
  ShaderGlobals::SetFloat("_FogExponent", s.fog.exponent);
  ShaderGlobals::SetFloat("_SunDiscSpread", s.fog.sunDiscSpread);
  ShaderGlobals::SetTexture("_SkyTexture", activeSkyTexture->skyTexture);
  ShaderGlobals::SetFloat("_TerrainFullDetailFadeStart", TERRAIN_FULL_DETAIL_FADE_START);
  ShaderGlobals::SetFloat("_TerrainFullDetailFadeDistance", TERRAIN_FULL_DETAIL_FADE_DISTANCE);
  ShaderGlobals::SetFloat("_TerrainMediumDetailFadeStart", TERRAIN_MEDIUM_DETAIL_FADE_START);
  ShaderGlobals::SetFloat("_TerrainMediumDetailFadeDistance", TERRAIN_MEDIUM_DETAIL_FADE_DISTANCE);
  // Kept as members because studio lights replace the global table, and RestoreWeatherSettings
  // puts it back from here.
  activeColorLut = s.colorCorrectionLut;
  activeColorLutStrength = Clamp01(s.colorCorrectionStrength);
  SetLutGlobal(activeColorLut, activeColorLutStrength);

  // The renderer's own sky, fog and ambient follow the same values.
  auto& look = RenderSettings::Current();
  look.skyTop = activeSkyTexture->top;
  look.skyHorizon = activeSkyTexture->horizon;
  look.skyBottom = activeSkyTexture->bottom;
  float k = s.environmentLight.ambientLightIntensity;
  look.ambient = {ambientSkyColor.r * k, ambientSkyColor.g * k, ambientSkyColor.b * k, 1};
  ApplyFogToRenderer(s.fog);
  if (sun) look.sun = sun;
}

// Reuses a kept capture when its key matches, otherwise captures and keeps the result. An empty
// key, as for a scene without reflectionKey, skips the cache both ways.
void Weather::BakeReflectionProbe() {
  auto tagged = FindTaggedObject("ReflectionProbe");
  if (!tagged) return;
  auto helper = tagged->Get<ReflectionHelper>();
  if (!helper) return;
  std::string key;
  if (!reflectionKey.empty() && activeVariant >= 0 && Renderer::Exists()) {
    // Everything the capture sees besides the scene itself: the weather, the quality the scene was
    // dressed for, and where and how the probe looks.
    const auto& config = weatherVariants[static_cast<size_t>(activeVariant)];
    Vec3 at = tagged->Position();
    Color fog = primaryFogColor;
    key = fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}", reflectionKey, config.settings->name, config.sunAltitude,
                      config.sunAzimuth, static_cast<int>(GraphicsDetailManager::CurrentDetailLevel()), at.x, at.y,
                      at.z, helper->resolution, helper->cullingMask, fog.r, fog.g, fog.b);
  }
  auto kept = key.empty() ? keptReflections.end()
                          : std::find_if(keptReflections.begin(), keptReflections.end(),
                                         [&](const auto& entry) { return entry.first == key; });
  // A capture kept from an earlier graphics context went with it: captured again, in its place.
  if (kept != keptReflections.end() && !(kept->second.cube && Renderer::Get().HoldsCapture(*kept->second.cube))) {
    keptReflections.erase(kept);
    kept = keptReflections.end();
  }
  if (kept != keptReflections.end()) {
    helper->UseBake(kept->second.faces, kept->second.cube);
    // Moves the entry to the front: A, B, C with C used becomes C, A, B. It has to follow UseBake,
    // since afterwards the iterator points at a different entry.
    std::rotate(keptReflections.begin(), kept, kept + 1);
  } else {
    helper->BakeReflection(probeCamera, primaryFogColor);
    if (!key.empty() && helper->Cubemap()) {
      keptReflections.insert(keptReflections.begin(), {std::move(key), {helper->Faces(), helper->Cubemap()}});
      // The least recently used capture is at the back, so a 33rd entry pushes that one out.
      if (keptReflections.size() > MAX_KEPT_REFLECTIONS) keptReflections.pop_back();
    }
  }
  SetProbeGlobal(helper->Cubemap());
}

void Weather::ActivateStudioLights(std::shared_ptr<StudioLights> set) {
  if (set) {
    // Stored only when coming from the weather. Switching from one studio set to another must not
    // store again, or the first set's values would be restored as the weather's.
    if (!activeStudioLights) StoreWeatherSettings();
    nightTime = false;
    SetStudioLights(*set);
    activeStudioLights = std::move(set);
  } else if (activeStudioLights) {
    // Null ends the studio lights; with none active it does nothing.
    activeStudioLights.reset();
    RestoreWeatherSettings();
  }
}

void Weather::StoreWeatherSettings() {
  auto& r = storedWeatherSettings;
  r.reflectionProbe = ShaderGlobals::GetTexture("_ReflectionProbe");
  if (sun) {
    r.sunOrientation = sun->Owner().Rotation();
    r.sunColor = sun->color;
    r.sunIntensity = sun->intensity;
    r.shadows = sun->shadows;
  }
  r.ambientLightIntensity = ShaderGlobals::GetFloat("_AmbientLightAmount");
  r.environmentLightIntensity = ShaderGlobals::GetFloat("_EnvironmentLightAmount");
  r.fogColor = primaryFogColor;
  r.nightTime = nightTime;
  // Cleared first so that a flare remembered from an earlier studio session isn't switched on
  // again by the restore.
  r.targetFlareLayer = {};
  r.lensFlaresEnabled = false;
  if (auto flare = LensFlareHelper::TemporaryFlare()) {
    r.targetFlareLayer = flare;
    r.lensFlaresEnabled = flare->Enabled();
  }
}

void Weather::SetStudioLights(const StudioLights& set) {
  if (sun) {
    sun->color = set.lightSourceColor;
    sun->intensity = set.lightSourceIntensity;
    PlaceLikeSun(sun->Owner(), set.lightSourceAltitude, set.lightSourceAzimuth);
    sun->shadows = ShadowMode::None;
  }
  SetProbeGlobal(set.reflectionProbe);
  ShaderGlobals::SetFloat("_AmbientLightAmount", set.ambientLightIntensity);
  ShaderGlobals::SetFloat("_EnvironmentLightAmount", set.environmentLightIntensity);
  ShaderGlobals::SetColor("_FogColor", Color::Clear());
  // Without a table of its own, the set hides the current one by opacity alone, so the weather's
  // table stays bound and recognisable to OnDestroy.
  if (set.colorCorrectionLut) {
    SetLutGlobal(set.colorCorrectionLut, set.colorCorrectionStrength);
  } else {
    ShaderGlobals::SetFloat("_ColorLutOpacity", 0);
  }
  if (auto flare = LensFlareHelper::TemporaryFlare()) flare->SetEnabled(false);
}

void Weather::RestoreWeatherSettings() {
  auto& r = storedWeatherSettings;
  SetProbeGlobal(r.reflectionProbe);
  ShaderGlobals::SetFloat("_AmbientLightAmount", r.ambientLightIntensity);
  ShaderGlobals::SetFloat("_EnvironmentLightAmount", r.environmentLightIntensity);
  ShaderGlobals::SetColor("_FogColor", r.fogColor);
  SetLutGlobal(activeColorLut, activeColorLutStrength);
  if (sun) {
    sun->color = r.sunColor;
    sun->intensity = r.sunIntensity;
    sun->Owner().SetLocalPosition({0, 0, -1});
    // The stored world rotation is written back as it was, with no need to work it out again from
    // the angles.
    sun->Owner().SetRotation(r.sunOrientation);
    sun->shadows = r.shadows;
  }
  nightTime = r.nightTime;
  // A flare that was already off stays off, and one destroyed in the meantime is skipped.
  if (r.lensFlaresEnabled && r.targetFlareLayer) r.targetFlareLayer->SetEnabled(true);
}

void Weather::OnGraphicsDetailChanged(DetailLevel level) {
  if (!initialized) return;
  SetupShadows();
  // The flare on show is the temporary copy; the template stays off.
  if (auto flare = LensFlareHelper::TemporaryFlare()) flare->SetEnabled(level != DetailLevel::Low);
}

std::shared_ptr<Texture> WeatherGrade(Color light, float saturation, float contrast) {
  // Dividing by the strongest channel keeps the light's hue and drops its brightness: (0.8, 0.6,
  // 0.4) becomes (1, 0.75, 0.5). The small floor avoids dividing by zero for black.
  float peak = std::max({light.r, light.g, light.b, 0.001f});
  Vec3 tint(light.r / peak, light.g / peak, light.b / peak);
  return MakeColorLut(16, [=](Color c) {
    Vec3 v(c.r, c.g, c.b);
    // The tint keeps white as it is, so highlights stay clean while shadows and mid tones take it.
    float luma = glm::dot(v, Vec3(0.299f, 0.587f, 0.114f));
    // The untinted share is luma squared: at luma 0.5 a quarter of the original colour remains, at
    // 1 all of it.
    v = glm::mix(v * tint, v, luma * luma);
    // Saturation 0 gives grey and 1 changes nothing; above 1 the mix extrapolates away from grey.
    v = glm::mix(Vec3(luma), v, saturation);
    // Contrast pivots on 0.5: with 1.06, a value of 0.8 becomes 0.818. This and the step above can
    // leave 0..1, hence the clamp that follows.
    v = (v - 0.5f) * contrast + 0.5f;
    v = glm::clamp(v, 0.0f, 1.0f);
    return Color{v.x, v.y, v.z, 1};
  });
}

}  // namespace dravik
