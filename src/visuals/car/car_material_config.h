// How cars look on one track: how much road dirt builds up on the paint, in which colour and finish,
// how quickly each ground dirties or washes it, the headlights and the blob shadow. A track scene places
// one; without it cars stay clean, with their lights off.
#pragma once

#include <map>

#include "data/enums/surface_material.h"
#include "engine/core/color.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class CarMaterialConfig : public Singleton<CarMaterialConfig> {
 public:
  float dirtMaximum = 0;  // 0: no dirt
  Color dirtColor = Color::Rgb(0x5a4230);
  float dirtSmoothness = 0.2f, dirtNormalStrength = 0.5f;
  // Headlight pools (night tracks) and the blob shadow under each car.
  bool lights = false;
  Color lightColor = Color::Rgb(0xfff1c9);
  float lightIntensity = 0.8f;
  Color shadowColor = Color::Black();
  float shadowIntensity = 0.45f;
  // Seconds from clean to full dirt on a surface (negative: washes off); 45 for any other surface.
  std::map<MaterialType, float> mudFillrates = {{MaterialType::DeepMud, 10}, {MaterialType::DeepSand, 10},
                                                {MaterialType::DeepSnow, 10}, {MaterialType::Water, -5}};
};

}  // namespace dravik
