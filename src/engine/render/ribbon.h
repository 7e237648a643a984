// Inside the renderer kinds that draw strips (trails, lines): a ribbon of quads through points.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace dravik {

struct RibbonPoint {
  Vec3 position{0};  // world space
  float width = 0.1f;
  Color color = Color::White();
  float u = 0;             // texture coordinate along the ribbon
  bool newStrip = false;   // not joined to the point before
};

// Fills mesh with the strip, relative to origin, facing eye, or lying flat across normal when given.
// Keeps the mesh's capacity, so a steady count allocates nothing.
void BuildRibbon(Mesh& mesh, std::span<const RibbonPoint> points, Vec3 origin, Vec3 eye, std::optional<Vec3> normal);

// The built-in material of vertex-coloured effects, remade only when blend or texture change.
const Material& EffectMaterial(std::shared_ptr<Material>& slot, bool additive, const std::shared_ptr<Texture>& texture,
                               const char* name);

}  // namespace dravik
