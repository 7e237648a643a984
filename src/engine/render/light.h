// Lights and the scene's look: a directional sun (with a shadow map) and point lights, plus the
// ambient colour, fog, the gradient sky and exposure in RenderSettings.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"

namespace dravik {

enum class LightType { Directional, Point };
// Both read the map through its bilinear comparison: Hard with four taps, Soft with nine (PCF).
enum class ShadowMode { None, Hard, Soft };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;
  float range = 10;  // point lights, metres
  ShadowMode shadows = ShadowMode::None;
  float shadowStrength = 0.8f;
  float shadowDistance = 60;  // metres from the camera that the sun's shadows cover
  // Texels a side of the sun's shadow map: over the race's 75 m a texel is 7 cm, finer than a
  // phone's pixel past the nearest car, and a software rasteriser pays for every texel each frame.
  int shadowResolution = 1024;
  float shadowBias = 0.002f;
  // How far a receiving point moves along its normal before the map is read, in texels of the map:
  // keeps slopes facing away from the sun from shadowing themselves.
  float shadowNormalBias = 0;
  // Metres from where the sun's shadow box starts (towards the sun) within which nothing casts.
  float shadowNearPlane = 0.2f;

  // Every enabled light.
  static std::vector<Ref<Light>> All();
  void OnEnable() override;
  void OnDisable() override;
};

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  Color ambient = Color::Rgb(0x5a6470);
  FogMode fog = FogMode::Off;
  Color fogColor = Color::Rgb(0xb8c8d8);
  float fogDensity = 0.01f;
  float fogStart = 20;
  float fogEnd = 300;
  // The sun; when unset, the first enabled directional light.
  Ref<Light> sun;
  Color skyTop = Color::Rgb(0x3a78c8);
  Color skyHorizon = Color::Rgb(0xc8dcea);
  Color skyBottom = Color::Rgb(0x8a8678);
  float exposure = 1;
  float reflectionIntensity = 1;  // how strongly reflective materials mirror the sky

  // The settings in use; change them at any time.
  static RenderSettings& Current();
  // The sun in use, or none.
  static Ref<Light> Sun();
};

}  // namespace dravik
