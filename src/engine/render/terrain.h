// A heightfield terrain: a grid of heights drawn as one lit mesh, with grass-like detail billboards
// scattered over it. The details' density (share drawn, 0..1) and distance (metres from the camera)
// are the quality settings; changing them costs nothing, as the scatter is made once.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/render_component.h"

namespace dravik {

struct TerrainDetailSettings {
  std::shared_ptr<Texture> texture;  // a tuft, drawn cut out; null draws a plain blade
  Color color = Color::Rgb(0x7aa04e);
  float perSquareMetre = 1.5f;  // at full density
  Vec2 minSize{0.25f, 0.25f};   // metres, width and height
  Vec2 maxSize{0.5f, 0.6f};
  uint64_t seed = 1;
  float density = 1;    // share of the scatter drawn, 0..1
  float distance = 35;  // metres from the camera beyond which none is drawn
};

class Terrain : public RenderComponent {
 public:
  Terrain();

  // Heights of resolution × resolution points over size.x × size.y metres, centred on the object,
  // row by row from -z (x runs fastest). Rebuilds the mesh and the detail scatter.
  void SetHeights(int resolution, Vec2 size, std::vector<float> heights);
  // The same, sampling height(x, z) in the object's space.
  void SetHeights(int resolution, Vec2 size, const std::function<float(float, float)>& height);
  // The height at a point in the object's space, between grid points; the edge height outside.
  float HeightAt(float x, float z) const;
  Vec2 Size() const { return size; }
  int Resolution() const { return resolution; }

  std::shared_ptr<Material> material;  // lit by default; reads vertex colours
  std::shared_ptr<Mesh> GetMesh() const { return mesh; }
  // Settings of the details; call ScatterDetails() after changing the first five.
  TerrainDetailSettings details;
  void ScatterDetails();
  // How many details the last drawn camera showed.
  int DetailsDrawn() const { return detailsDrawn; }

  std::optional<Bounds> WorldBounds() const override;
  void Submit(DrawList& out, const Camera& camera) const override;

 private:
  struct Detail {
    Vec3 position;  // object space
    Vec2 size;
    float rank;  // drawn while rank < density
  };
  int resolution = 0;
  Vec2 size{0};
  std::vector<float> heights;
  std::shared_ptr<Mesh> mesh;
  std::vector<Detail> scatter;
  std::shared_ptr<Mesh> blade;
  std::shared_ptr<Material> detailMaterial;
  mutable std::vector<Mat4> instances;
  mutable int detailsDrawn = 0;
};

}  // namespace dravik
