// The one environment component of a scene that shows a world (a track, a menu diorama). At start it
// picks a weather variant (by the local hour with a TimedWeather beside it, else by weighted chance that
// avoids the previous pick), loads its sky, places and colours the sun, sets up shadows, publishes the
// fog, ambient, horizon, grading and fade shader globals, bakes the reflection probe and tells the
// weather listeners (grass, water). It also serves static readings to other parts of the scene.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/random.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/texture.h"
#include "toolbox/graphics/graphics_detail_manager.h"
#include "visuals/world/sky.h"

namespace dravik {

class IWeatherChangeListener {
 public:
  virtual ~IWeatherChangeListener() = default;
  virtual std::string ListenerName() const = 0;
  virtual void OnWeatherSettingsChanged() = 0;
};

struct SunSettings {
  bool useKelvin = true;
  float tempKelvin = 6500;
  Color color = Color::White();
  float intensity = 1;
};

struct EnvironmentLightSettings {
  float ambientLightIntensity = 1;
  float environmentLightIntensity = 1;
};

struct FogSettings {
  float startDistance = 40;
  float exponent = 1;  // how fast the haze thickens past its start, 1 a plain ramp over 250 m
  float sunDiscSpread = 8;
  Color primaryColor = Color::Rgb(0xc8dcea);
  Color horizonColorLeft = Color::Rgb(0xc8dcea);
  Color horizonColorRight = Color::Rgb(0xc8dcea);
  Color horizonColorBack = Color::Rgb(0xc8dcea);
  Color sunDiscColor = Color::Rgb(0xfff2d0);
};

// A weather's look, shared by name: two variants whose settings share a name count as one for the
// "not the same weather twice" rule.
struct WeatherSettings {
  std::string name;
  std::string skyAssetPath;  // a SkyTexture among the built-in resources; a leading "Resources/" is tolerated
  SunSettings sun;
  EnvironmentLightSettings environmentLight;
  FogSettings fog;
  bool nightTime = false;
  bool showStars = false;
  std::shared_ptr<Texture> colorCorrectionLut;
  float colorCorrectionStrength = 0;
};

// Picks a variant by the hour of the device's local clock.
class TimedWeather : public Component {
 public:
  struct Setting {
    int startTime = 0;          // hour 0..23
    std::vector<int> variants;  // indices into the weather's variants
    int GetVariantIndex(Random& random) const;
  };
  // Ascending by start time.
  std::vector<Setting> settings;
  // The first entry also covers the hours before the second entry's start. Without entries: 0.
  int GetVariantIndex(int hour, Random& random) const;
};

class Weather : public Component, public IDetailChangeListener {
 public:
  enum class ShadowDistanceMode { Diorama = 0, Ingame = 1 };

  struct WeatherConfig {
    std::shared_ptr<WeatherSettings> settings;
    float sunAltitude = 45;  // degrees above the horizon
    float sunAzimuth = 0;    // degrees about the vertical
    int probability = 1;     // 0 or less: never picked by chance
  };

  static constexpr float SUN_SHADOW_BIAS = 0.04f, SUN_SHADOW_NORMAL_BIAS = 0.03f;  // normal bias in shadow-map texels
  static constexpr float SUN_SHADOW_NEAR_PLANE = 2;                                // metres
  static constexpr float SHADOW_FADE_START_DIORAMA = 20;
  static constexpr float SHADOW_FADE_DISTANCE_DIORAMA = 10;
  static constexpr float SHADOW_FADE_START_INGAME = 50;
  static constexpr float SHADOW_FADE_DISTANCE_INGAME = 25;
  static constexpr float TERRAIN_FULL_DETAIL_FADE_START = 20;
  static constexpr float TERRAIN_FULL_DETAIL_FADE_DISTANCE = 20;
  static constexpr float TERRAIN_MEDIUM_DETAIL_FADE_START = 150;
  static constexpr float TERRAIN_MEDIUM_DETAIL_FADE_DISTANCE = 100;
  static constexpr float SMALL_FOLIAGE_FADE_START = 75;
  static constexpr float SMALL_FOLIAGE_FADE_DISTANCE = 20;
  static constexpr float TREES_INDIRECT_LIGHT_FADE_START = 60;
  static constexpr float TREES_INDIRECT_LIGHT_FADE_DISTANCE = 35;
  static constexpr float ULTRA_LOW_TREES_FADE_START = 150;
  static constexpr float ULTRA_LOW_TREES_FADE_DISTANCE = 100;

  // Scene data.
  std::vector<WeatherConfig> weatherVariants;
  Ref<Camera> probeCamera;
  Ref<Light> sun;
  // What the scene is built from when it is built the same way at every load (a track's id). The
  // reflection of each weather over it is then captured at the first load and reused at the next:
  // a capture draws the whole scene six times, and each time the graphics driver keeps state of its
  // own for the capture's drawing. Empty: captured at every load.
  std::string reflectionKey;

  // Static readings and listeners; they outlive scenes.
  static void AddChangeListener(IWeatherChangeListener* listener);
  static void RemoveChangeListener(IWeatherChangeListener* listener);
  static bool IsListenerRegistered(IWeatherChangeListener* listener);
  // Tells every listener in registration order; one that throws does not stop the others.
  static void PostWeatherChangedMessage();
  // true: the menu diorama's close shadows; false: the race's.
  static void SetShadowDistance(bool diorama);
  static void ApplyShadowDistance();
  static ShadowDistanceMode CurrentShadowDistanceMode() { return shadowDistanceMode; }
  static bool UseShadows() { return useShadows; }
  static bool NightTime() { return nightTime; }
  static Vec3 SunlightDirection() { return sunLightDirection; }
  // 100 m for "SmallFoliage", no limit elsewhere.
  static std::array<float, 32> LayerCullDistances();
  static uint32_t RaycastMask();
  static std::shared_ptr<Texture> ReflectionProbe();
  static Ref<Object> SkyDome();
  static constexpr float MaxShadowDistance() { return 75; }
  static constexpr float MaxSmallFoliageDistance() { return 95; }
  // Where the scene's small details (first level) and its small whole things (second level) are left
  // out, in metres from the camera.
  // NOLINTBEGIN(readability-identifier-naming): named as the game's data and its peers spell them
  static constexpr float MaxDistance_LodLevel_1() { return 40; }
  static constexpr float MaxDistance_LodLevel_2() { return 250; }
  // NOLINTEND(readability-identifier-naming)
  static Ref<Object> FindTaggedObject(std::string_view tag);
  // The weather of the previous chance pick, carried into the next scene.
  static const std::string& LastWeather() { return lastWeather; }
  static void ResetStatics();  // tests and a fresh start

  float SunAltitude() const { return currentSunAltitude; }
  float SunAzimuth() const { return currentSunAzimuth; }
  float SunIntensity() const;
  void SetSunIntensity(float value);
  bool Initialized() const { return initialized; }
  // The variant picked at start, or -1 before.
  int ActiveVariant() const { return activeVariant; }
  void ActivateStudioLights(std::shared_ptr<StudioLights> set);
  void OnGraphicsDetailChanged(DetailLevel level) override;

  int GetRandomWeatherIndex();
  // Places the sun (and the sky dome and lens flare) for an altitude and azimuth.
  void SetSunPosition(float altitude, float azimuth);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  Task Initialize();
  Task task_ActivateVariant(int index);
  Task task_LoadSkyAsset(std::string path);
  void ApplySunSettings(float altitude, float azimuth, const WeatherSettings& settings);
  void SetupShadows();
  void RefreshSceneLensFlare(float azimuth);
  void ApplyShaderProperties(const WeatherSettings& settings);
  void BakeReflectionProbe();
  void StoreWeatherSettings();
  void SetStudioLights(const StudioLights& set);
  void RestoreWeatherSettings();
  // Turns an object at local (0, 0, -1) to face this object, then by altitude and azimuth.
  void PlaceLikeSun(Object& o, float altitude, float azimuth) const;

  struct StoredWeatherSettings {
    std::shared_ptr<Texture> reflectionProbe;
    Quat sunOrientation{IDENTITY};
    float sunIntensity = 1, ambientLightIntensity = 1, environmentLightIntensity = 1;
    Color sunColor = Color::White(), fogColor = Color::Clear();
    bool lensFlaresEnabled = false;
    Ref<Component> targetFlareLayer;
    ShadowMode shadows = ShadowMode::None;
    bool nightTime = false;
  };

  bool initialized = false;
  bool hashed = false;
  int activeVariant = -1;
  float currentSunAltitude = 0, currentSunAzimuth = 0;
  Color primaryFogColor = Color::Clear();
  Color ambientSkyColor = Color::Clear();
  std::shared_ptr<const SkyTexture> activeSkyTexture;
  std::shared_ptr<Texture> activeColorLut;
  float activeColorLutStrength = 0;
  // The reflection probe and colour table this weather last made global, so that leaving clears
  // them unless another weather has set its own since.
  std::weak_ptr<Texture> probeSet, lutSet;
  void SetProbeGlobal(std::shared_ptr<Texture> probe);
  void SetLutGlobal(std::shared_ptr<Texture> lut, float opacity);
  std::shared_ptr<StudioLights> activeStudioLights;
  StoredWeatherSettings storedWeatherSettings;

  static inline std::string lastWeather;
  // Reflections captured for keyed scenes, the most recently used first; a few dozen at most.
  static constexpr size_t MAX_KEPT_REFLECTIONS = 32;
  struct KeptReflection {
    std::array<Color, 6> faces;
    std::shared_ptr<Texture> cube;
  };
  static inline std::vector<std::pair<std::string, KeptReflection>> keptReflections;
  static inline std::vector<IWeatherChangeListener*>* changeListeners = nullptr;
  static inline bool useShadows = false;
  static inline bool nightTime = false;
  static inline Vec3 sunLightDirection{0, -1, 0};
  static inline ShadowDistanceMode shadowDistanceMode = ShadowDistanceMode::Diorama;
};

// A weather's colour grading table: the picture is tinted towards its light's colour (a warm evening,
// a cool night), its saturation and contrast set, for the post pass's "_ColorLut".
std::shared_ptr<Texture> WeatherGrade(Color light, float saturation, float contrast);

}  // namespace dravik
