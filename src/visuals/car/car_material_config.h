// How cars look on one track: how much road dirt builds up on the paint, in which colour and finish,
// how quickly each ground dirties or washes it, the headlights and the blob shadow. A track scene places
// one; without it cars take a fresh one's defaults: clean, lights off, a half-dark blob shadow.
#pragma once

#include <map>

#include "data/enums/surface_material.h"
#include "engine/core/color.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class CarMaterialConfig : public Singleton<CarMaterialConfig> {
 public:
  static constexpr Color DEFAULT_LIGHT_COLOR{0, 0, 0, 0};
  static constexpr float DEFAULT_LIGHT_INTENSITY = 0.45f;
  static constexpr Color DEFAULT_SHADOW_COLOR{0, 0, 0, 0};
  static constexpr float DEFAULT_SHADOW_INTENSITY = 0.5f;

  float dirtMaximum = 0;  // 0: no dirt
  Color dirtColor{0, 0, 0, 0};
  float dirtSmoothness = 0, dirtNormalStrength = 0;
  // Headlight pools (night tracks) and the blob shadow under each car.
  bool lights = false;
  Color lightColor = DEFAULT_LIGHT_COLOR;
  float lightIntensity = DEFAULT_LIGHT_INTENSITY;
  Color shadowColor = DEFAULT_SHADOW_COLOR;
  float shadowIntensity = DEFAULT_SHADOW_INTENSITY;
  // Seconds from clean to full dirt on a surface (negative: washes off); 45 for any other surface.
  std::map<MaterialType, float> mudFillrates = {{MaterialType::DeepMud, 10}, {MaterialType::DeepSand, 10},
                                                {MaterialType::DeepSnow, 10}, {MaterialType::Water, -5}};
};

}  // namespace dravik
