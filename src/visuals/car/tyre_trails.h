// Skid marks: a ribbon of quads per wheel, laid section by section as the wheel moves, kept in one ring
// of sections per car and drawn as a single dynamic mesh in world space. The car visualization hands
// in each wheel's ground contact once a frame with the wheel's previous section and keeps the index
// it gets back; -1 starts a new ribbon (after a jump). The whole mesh takes the skid material while
// the latest mark skids, the surface's trail material otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/enums/surface_material.h"
#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/render/mark_ribbon.h"

namespace dravik {

class Material;
class Mesh;
class MeshRenderer;

// The car's trail material for each surface type.
class TyreTrailMaterialConfig : public Component {
 public:
  struct TrailMaterial {
    std::shared_ptr<Material> material;
    MaterialType type = MaterialType::Undefined;
  };
  std::vector<TrailMaterial> materials;
};

class TyreTrailController : public Component {
 public:
  static constexpr float GROUND_OFFSET = 0.2f;  // metres along the normal
  // A wheel that is this many metres from its last mark has jumped (a respawn, a car placed on its
  // grid slot, a frame of several hundred milliseconds): its next mark starts a new ribbon rather than
  // drawing one quad across the gap.
  static constexpr float MAX_GAP = 4;
  // The colour is black; its alpha is the mark's opacity.
  using MarkSection = MarkRibbon::Section;

  float markWidth = 0.35f;  // metres

  // False, leaving the controller inactive, when no trail material is for the surface type.
  bool Initialize(float markDistance, int markCount, MaterialType surface,
                  const std::vector<TyreTrailMaterialConfig::TrailMaterial>& trailMaterials,
                  std::shared_ptr<Material> skidMaterial);
  // 0, 1, 2, ...: seeds a wheel's first mark.
  int GetNextTrailIndex() { return trailCount++; }
  // The new section's index; `last` when the wheel has not moved far enough; -1 for opacity 0.
  int AddSkidMark(Vec3 position, Vec3 normal, float opacity, int last, bool skid);

  bool Initialized() const { return initialized; }
  int MaxMarks() const { return maxMarks; }
  const MarkSection& Section(int index) const { return ribbon.At(index); }
  std::shared_ptr<const Mesh> MarksMesh() const { return ribbon.mesh; }
  std::shared_ptr<Material> ShownMaterial() const;

  // After the cars' own late updates, which lay the marks.
  int ExecutionOrder() const override { return 1000; }
  void LateUpdate() override;

 private:
  std::shared_ptr<Material> activeMaterial, skidMaterial;
  MarkRibbon ribbon;
  Ref<MeshRenderer> marksRenderer;
  int trailCount = 0, maxMarks = 0;
  bool meshUpdated = false, haveSetBounds = false, initialized = false;
};

}  // namespace dravik
