// A car's paint table: the flake tiling of each paint and the scale of each decal on this body.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace dravik {

class PaintConfig : public Component {
 public:
  static constexpr float DEFAULT_DECAL_SCALE = 0.2f;
  struct PaintValues {
    std::string id;
    Vec2 flakeTiling{1, 1};
  };
  struct DecalValues {
    std::string id;
    float scale = DEFAULT_DECAL_SCALE;
  };
  std::vector<PaintValues> paints;
  std::vector<DecalValues> decals;

  // The first entry's tiling; (1, 1) without one.
  Vec2 GetFlakeTiling(const std::string& paintId) const {
    for (auto& p : paints)
      if (p.id == paintId) return p.flakeTiling;
    return {1, 1};
  }
  // The first entry's scale; DEFAULT_DECAL_SCALE without one.
  float GetDecalScaling(const std::string& decalId) const {
    for (auto& d : decals)
      if (d.id == decalId) return d.scale;
    return DEFAULT_DECAL_SCALE;
  }
};

}  // namespace dravik
