// What the weather drives when it sets a weather: the sky dome that travels with the camera, the sky
// assets a weather loads by path, the night's star container, the temporary lens flare aligned with the
// sun, the reflection probe bake with its six environment colours, and the studio-light sets that stand
// in for the weather's lighting for a while.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "engine/render/texture.h"

namespace dravik {

// The sky dome. The first one created is the instance; it follows a camera's position.
class Sky : public Component {
 public:
  static constexpr const char* SHADER = "sky_dome";
  float skyAltitude = 0;
  Ref<Object> followTarget;

  static Ref<Sky> Instance();
  static void FollowTarget(Ref<Object> target);
  static void AlignToTransform(const Object& target);

  Sky();
  ~Sky() override;
  void OnEnable() override;
  void LateUpdate() override;
};

// The glows of a sun flare.
struct FlareAsset {
  std::vector<LensFlare::Element> elements;
  std::shared_ptr<Texture> texture;  // null: a soft round glow
};

struct SkyTexture {
  struct LensFlareSettings {
    std::shared_ptr<const FlareAsset> flare;
    Color color = Color::White();
    float brightness = 1;
    float fadeSpeed = 0.3f;
  };
  std::shared_ptr<Texture> skyTexture;  // the dome's picture, bottom to top
  Color approximateColor = Color::Rgb(0x8090a0);
  float lensFlareAltitude = 30;
  std::optional<LensFlareSettings> lensFlareSettings;
  // The gradient the renderer's background sky takes while this sky is shown.
  Color top = Color::Rgb(0x3a78c8), horizon = Color::Rgb(0xc8dcea), bottom = Color::Rgb(0x8a8678);
};

// The built-in resources sky assets load from by path. A load completes on the next frame.
class SkyLibrary {
 public:
  static void Add(std::string path, std::shared_ptr<const SkyTexture> sky);
  static std::shared_ptr<const SkyTexture> Find(std::string_view path);
  static void Clear();

 private:
  static std::map<std::string, std::shared_ptr<const SkyTexture>, std::less<>>& Store();
};

// The night sky's container under the dome, turned with the hour of the local clock.
class Stars : public Component {
 public:
  float viewLongitude = 0, viewLatitude = 0;  // degrees
  float minBrightness = 0.5f, maxBrightness = 1;
  float starsDistance = 400, starSize = 2;

  // Builds "StarsContainer" under the dome; none without a dome.
  Ref<Object> CreateStars();
  Quat Zenith() const;
  // Development aid: turns the container a degree a frame, for ever.
  Task task_TestRotation(Ref<Object> container);
};

// On the object tagged "SceneLensFlare", beside its LensFlare (the template, kept off).
class LensFlareHelper : public Component {
 public:
  static constexpr const char* TEMP_OBJECT_NAME = "[Temp]LensFlare";
  Ref<LensFlare> lensFlare;  // the flare of the last temporary copy

  // Destroys the active temporary flare, if any.
  static void ClearExistingFlareObject();
  // The temporary flare of the active copy, or none.
  static Ref<LensFlare> TemporaryFlare();
  void UpdateSceneLensFlare(const std::optional<SkyTexture::LensFlareSettings>& settings, const Object& weather,
                            float altitude, float azimuth);
};

// On the object tagged "ReflectionProbe": bakes what the scene looks like from there into a cubemap
// that reflective shaders sample, and its six face colours.
class ReflectionHelper : public Component {
 public:
  int resolution = 32;
  uint32_t cullingMask = ~0u;
  bool baked = false;

  void BakeReflection(Ref<Camera> probeCamera, Color background);
  // Takes a bake made before: its six face colours (+x, -x, +y, -y, +z, -z) and its cubemap (none
  // without a renderer).
  void UseBake(const std::array<Color, 6>& faces, std::shared_ptr<Texture> cube);
  // The face colours of the last bake, as captured.
  const std::array<Color, 6>& Faces() const { return bakedFaces; }
  // The baked cubemap (Texture::Cubemap); none before the first bake.
  std::shared_ptr<Texture> Cubemap() const { return baked ? cubemap : nullptr; }
  // Writes "_EnvColor_posX" ... "_EnvColor_negZ".
  static void ExtractEnvironmentColors(const std::array<Color, 6>& faces);

 private:
  std::shared_ptr<Texture> cubemap;
  std::array<Color, 6> bakedFaces{};
};

// A studio-light set that stands in for the weather's lighting (the garage's lights).
struct StudioLights {
  std::shared_ptr<Texture> reflectionProbe;
  float lightSourceAltitude = 45, lightSourceAzimuth = 0;
  Color lightSourceColor = Color::White();
  float lightSourceIntensity = 1;
  float ambientLightIntensity = 1, environmentLightIntensity = 1;
  std::shared_ptr<Texture> colorCorrectionLut;
  float colorCorrectionStrength = 0;

  // Finds the scene's weather and hands it this set, or none.
  static void Enable(std::shared_ptr<StudioLights> set);
  static void Disable();
};

}  // namespace dravik
