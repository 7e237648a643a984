// The track painter: paints ribbons of quads onto the ground while a track is authored (mud tracks,
// worn lines, decals), with the same sections as the tyre trails but one fixed ring of 2048 sections,
// one material, a gap that starts a new ribbon, and the mesh pushed after every quad. It lives at the
// origin, so its mesh coordinates are world coordinates; the finished mesh can be fitted to the
// terrain and refined.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/object.h"
#include "engine/render/mark_ribbon.h"

namespace dravik {

class Material;
class Mesh;
class MeshRenderer;
class Terrain;

class MeshPainter : public Component {
 public:
  static constexpr int MAX_MARKS = 2048;
  static constexpr const char* PARENT_NAME = "MeshPainterParent";

  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  float GROUND_OFFSET = 0.02f;  // metres along the normal
  float meshWidth = 1;          // metres
  float meshMinDistance = 1;    // metres between sections
  std::shared_ptr<Material> meshMaterial;
  Ref<Terrain> terrain;  // the ground ShrinkWrapMesh fits to

  // Moves the node to the origin (with a warning when it was elsewhere), takes the painter's name and
  // sets the painter up.
  void OnEnable() override;
  // Sets up the sections, the renderer and, when the renderer has no mesh yet, a fresh dynamic mesh;
  // an existing mesh locks painting.
  void Init();

  // The new section's index; the previous index when the point is too close to it; -1 for an opacity
  // below 0 or a colour with alpha 0, or while painting is locked. Opacity above 1 paints at full alpha.
  int AddSkidMark(Vec3 position, Vec3 normal, float opacity, int lastIndex);
  int AddSkidMark(Vec3 position, Vec3 normal, MarkRibbon::Color32 colour, int lastIndex);

  void UpdateMaterial();
  // Drops the painted mesh and starts a fresh one.
  void ClearMesh();
  // Takes back the last quad painted and unlocks painting.
  void DeleteLastMesh();
  // Puts every vertex on the terrain, 0.1 m above it.
  void ShrinkWrapMesh();
  // Refines the mesh (level 2) and locks painting, as its quads no longer match the sections.
  void SubdivideMesh();

  // The vertex of the hit triangle nearest the hit: the one with the largest barycentric weight, ties
  // to the later vertex; -1 when the triangle is not in the index list.
  static int GetClosestVertex(int triangleIndex, Vec3 barycentric, std::span<const uint32_t> triangles);

  bool CanPaint() const { return canPaint; }
  int PreviousIndex() const { return previousIndex; }
  const MarkRibbon::Section& Section(int index) const { return ribbon.At(index); }
  std::shared_ptr<Mesh> PaintedMesh() const;

 private:
  void Push();

  MarkRibbon ribbon;
  Ref<MeshRenderer> renderer;
  MarkRibbon::Color32 black{0, 0, 0, 255};
  int previousIndex = 0;
  bool canPaint = false;
};

}  // namespace dravik
