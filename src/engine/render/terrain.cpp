/*
 * Builds the ground mesh from a square grid of heights and strews detail quads over it. Both
 * SetHeights forms end in the same rebuild: heights first, then the mesh, then ScatterDetails,
 * which samples the new ground through HeightAt. Submit then picks from that fixed scatter for
 * each camera, so density and distance act per draw, while the other detail settings wait for the
 * next scatter.
 */
#include "engine/render/terrain.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/sprite_renderer.h"

namespace dravik {

Terrain::Terrain() {
  material = std::make_shared<Material>(Shader::Find("lit"), "terrain");
  // A quad standing on its bottom edge, darker at the root so that tufts sit in the ground.
  blade = std::make_shared<Mesh>("detail");
  // One unit wide and high with its root at y = 0, so scaling by a detail's size gives metres and
  // keeps the root on the ground.
  blade->positions = {{-0.5f, 0, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, 0, 0}};
  blade->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  Color root = Color::Rgb(0x8a8a8a), tip = Color::White();
  blade->colors = {root, tip, tip, root};
  blade->indices = {0, 1, 2, 0, 2, 3};
  blade->Changed();
}

void Terrain::SetHeights(int res, Vec2 extent, std::vector<float> values) {
  // One cell needs two points a side, and HeightAt divides by the size, hence both lower limits.
  resolution = std::max(res, 2);
  size = glm::max(extent, Vec2(0.01f));
  heights = std::move(values);
  // Missing heights become 0 and surplus ones are dropped, so index z * resolution + x stays in
  // range.
  heights.resize(static_cast<size_t>(resolution) * static_cast<size_t>(resolution), 0.0f);
  mesh = shapes::Plane(size, resolution - 1, resolution - 1);
  // Relies on the plane's vertices running in the same row order as the heights.
  for (size_t i = 0; i < mesh->positions.size(); ++i) mesh->positions[i].y = heights[i];
  mesh->RecalculateNormals();
  mesh->Changed();
  ScatterDetails();
}

void Terrain::SetHeights(int res, Vec2 extent, const std::function<float(float, float)>& height) {
  // Clamped before sampling because res - 1 divides below. With res 5 and extent.x 100, x takes
  // -50, -25, 0, 25 and 50.
  res = std::max(res, 2);
  std::vector<float> values;
  values.reserve(static_cast<size_t>(res) * static_cast<size_t>(res));
  for (int iz = 0; iz < res; ++iz)
    for (int ix = 0; ix < res; ++ix) {
      float x = (static_cast<float>(ix) / static_cast<float>(res - 1) - 0.5f) * extent.x;
      float z = (static_cast<float>(iz) / static_cast<float>(res - 1) - 0.5f) * extent.y;
      values.push_back(height(x, z));
    }
  SetHeights(res, extent, std::move(values));
}

float Terrain::HeightAt(float x, float z) const {
  if (heights.empty()) return 0;
  float cells = static_cast<float>(resolution - 1);
  float gx = std::clamp((x / size.x + 0.5f) * cells, 0.0f, cells);
  float gz = std::clamp((z / size.y + 0.5f) * cells, 0.0f, cells);
  // On the far edge gx equals cells: at resolution 5 it is 4, so ix is held at 3 with fx = 1, and
  // ix + 1 still names a real column.
  int ix = std::min(static_cast<int>(gx), resolution - 2), iz = std::min(static_cast<int>(gz), resolution - 2);
  float fx = gx - static_cast<float>(ix), fz = gz - static_cast<float>(iz);
  auto at = [&](int cx, int cz) { return heights[static_cast<size_t>(cz) * static_cast<size_t>(resolution) + static_cast<size_t>(cx)]; };
  // The triangle of the cell the point lies in, as the mesh splits it (along the a-c diagonal).
  float a = at(ix, iz), b = at(ix, iz + 1), c = at(ix + 1, iz + 1), d = at(ix + 1, iz);
  // With a=0, b=1, c=3, d=5, the point fx=0.25, fz=0.75 gives 0 + 2*0.25 + 1*0.75 = 1.25. Where fx
  // equals fz both formulas agree, so there is no step across the diagonal.
  if (fz >= fx) return a + (c - b) * fx + (b - a) * fz;
  return a + (d - a) * fx + (c - d) * fz;
}

void Terrain::ScatterDetails() {
  scatter.clear();
  detailMaterial = std::make_shared<Material>(Shader::Find("sprite"), "terrain detail");
  detailMaterial->cull = CullMode::Off;
  detailMaterial->EnableKeyword("CUTOUT");
  detailMaterial->EnableKeyword("LIT");
  detailMaterial->SetFloat("alphaCutoff", 0.5f);
  detailMaterial->SetColor("color", details.color);
  if (details.texture) detailMaterial->SetTexture("mainTex", details.texture);
  if (heights.empty() || details.perSquareMetre <= 0) return;
  // Seeded, so the same settings and heights give the same scatter. An extra draw inside the loop
  // would shift every later detail.
  Random random(details.seed);
  auto count = static_cast<size_t>(size.x * size.y * details.perSquareMetre);
  scatter.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    float x = (random.Value() - 0.5f) * size.x, z = (random.Value() - 0.5f) * size.y;
    float t = random.Value();
    Vec2 s = glm::mix(details.minSize, details.maxSize, t);
    scatter.push_back({{x, HeightAt(x, z), z}, s, random.Value()});
  }
}

std::optional<Bounds> Terrain::WorldBounds() const {
  if (!mesh) return Bounds{};
  Bounds b = mesh->LocalBounds();
  // Extents are half sizes about a fixed centre, so this widens the box downwards as well.
  b.extents.y += details.maxSize.y;  // details stand above the ground
  return b.Transformed(Owner().LocalToWorld());
}

void Terrain::Submit(DrawList& out, const Camera& camera) const {
  if (!mesh || !material) return;
  const Mat4& world = Owner().LocalToWorld();
  out.Add({.mesh = mesh.get(), .material = material.get(), .model = world, .castShadows = castShadows,
           .receiveShadows = receiveShadows});
  instances.clear();
  detailsDrawn = 0;
  float reach = details.distance;
  if (scatter.empty() || details.density <= 0 || reach <= 0) return;
  Vec3 eye = camera.Owner().Position();
  for (const Detail& d : scatter) {
    // Ranks are fixed at scatter time, so raising the density adds details to those already shown
    // instead of reshuffling them.
    if (d.rank >= details.density) continue;
    Vec3 at = Vec3(world * Vec4(d.position, 1));
    Vec3 toEye = eye - at;
    if (glm::dot(toEye, toEye) > reach * reach) continue;
    // Scale applies first, then the turn, then the move, so the blade turns about its root. The
    // object's own scale moves the details but does not resize them.
    instances.push_back(glm::translate(Mat4(1), at) * glm::mat4_cast(FaceCamera(camera, at, true)) *
                        glm::scale(Mat4(1), Vec3(d.size, 1)));
  }
  detailsDrawn = static_cast<int>(instances.size());
  if (instances.empty()) return;
  out.Add({.mesh = blade.get(), .material = detailMaterial.get(), .instances = instances, .castShadows = false,
           .receiveShadows = receiveShadows});
}

}  // namespace dravik
