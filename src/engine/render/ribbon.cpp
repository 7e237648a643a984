/*
 * Turns a run of points into a flat-shaded band of quads, and supplies the material such bands are
 * drawn with. BuildRibbon writes two vertices a point and joins them to the previous pair unless a
 * new strip starts. Positions are stored relative to origin, so the draw's model matrix has to add
 * it back.
 */
#include "engine/render/ribbon.h"

#include <algorithm>

namespace dravik {

void BuildRibbon(Mesh& mesh, std::span<const RibbonPoint> points, Vec3 origin, Vec3 eye,
                 std::optional<Vec3> normal) {
  size_t n = points.size();
  mesh.positions.resize(n * 2);
  mesh.uv.resize(n * 2);
  mesh.colors.resize(n * 2);
  mesh.indices.clear();
  Vec3 lastSide = axis::RIGHT;
  Vec3 lo(0), hi(0);
  for (size_t i = 0; i < n; ++i) {
    const RibbonPoint& p = points[i];
    bool first = i == 0 || p.newStrip;
    bool last = i + 1 == n || points[i + 1].newStrip;
    Vec3 before = first ? p.position : points[i - 1].position;
    Vec3 after = last ? p.position : points[i + 1].position;
    Vec3 tangent = after - before;
    // The tangent spans both neighbours, so the width direction at a bend averages its two
    // segments. A lone point, repeated points or a tangent along the view give a cross product
    // near zero; the last good side is reused instead of dividing by it.
    Vec3 side = normal ? glm::cross(*normal, tangent) : glm::cross(tangent, eye - p.position);
    float length = glm::length(side);
    side = length > 1e-6f ? side / length : lastSide;
    lastSide = side;
    Vec3 half = side * (p.width * 0.5f);
    mesh.positions[i * 2] = p.position - half - origin;
    mesh.positions[i * 2 + 1] = p.position + half - origin;
    mesh.uv[i * 2] = {p.u, 0};
    mesh.uv[i * 2 + 1] = {p.u, 1};
    mesh.colors[i * 2] = mesh.colors[i * 2 + 1] = p.color;
    // Seeded from a real vertex, since starting at zero would stretch the box to the origin.
    if (i == 0) lo = hi = mesh.positions[0];
    for (size_t k = 0; k < 2; ++k) {
      lo = glm::min(lo, mesh.positions[i * 2 + k]);
      hi = glm::max(hi, mesh.positions[i * 2 + k]);
    }
    if (!first) {
      auto a = static_cast<uint32_t>((i - 1) * 2), b = static_cast<uint32_t>(i * 2);
      // For i = 1, a is 0 and b is 2, giving triangles 0 1 3 and 0 3 2.
      for (uint32_t v : {a, a + 1, b + 1, a, b + 1, b}) mesh.indices.push_back(v);
    }
  }
  mesh.submeshes.clear();
  mesh.SetFixedBounds(Bounds::FromMinMax(lo, hi));
  mesh.Changed();
}

const Material& EffectMaterial(std::shared_ptr<Material>& slot, bool additive, const std::shared_ptr<Texture>& texture,
                               const char* name) {
  BlendMode blend = additive ? BlendMode::Additive : BlendMode::Alpha;
  if (!slot || slot->blend != blend || slot->GetTexture("mainTex") != texture) {
    slot = std::make_shared<Material>(Shader::Find("particle"), name);
    slot->blend = blend;
    slot->SetKeyword("ADDITIVE", additive);
    slot->depthWrite = false;
    slot->cull = CullMode::Off;
    if (texture) slot->SetTexture("mainTex", texture);
  }
  return *slot;
}

}  // namespace dravik
