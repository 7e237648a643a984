#include "visuals/car/tyre_trails.h"

#include <algorithm>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_component.h"

namespace dravik {

bool TyreTrailController::Initialize(float distance, int count, MaterialType surface,
                                     const std::vector<TyreTrailMaterialConfig::TrailMaterial>& trailMaterials,
                                     std::shared_ptr<Material> skid) {
  activeMaterial = nullptr;
  for (const auto& m : trailMaterials)
    if (m.type == surface) {
      activeMaterial = m.material;
      break;
    }
  if (!activeMaterial || count <= 0) return false;
  skidMaterial = std::move(skid);
  // Mesh coordinates are world coordinates.
  Owner().SetParent({}, false);
  Owner().SetPosition(Vec3(0));
  Owner().SetRotation(Quat(IDENTITY));
  Owner().SetLocalScale(Vec3(1));
  maxMarks = count;
  // The mesh holds only the slots laid so far (the ring fills from slot 0), so that a car that has
  // laid few marks draws and uploads few.
  ribbon.settings = {GROUND_OFFSET, markWidth, distance, MAX_GAP};
  ribbon.mesh = std::make_shared<Mesh>("Skid marks");
  ribbon.Reset(count, false);
  marksRenderer = Owner().GetOrAdd<MeshRenderer>();
  marksRenderer->mesh = ribbon.mesh;
  marksRenderer->castShadows = false;
  marksRenderer->receiveShadows = false;
  marksRenderer->SetSharedMaterial(activeMaterial);
  initialized = true;
  return true;
}

int TyreTrailController::AddSkidMark(Vec3 p, Vec3 n, float opacity, int last, bool skid) {
  if (!initialized || Approximately(opacity, 0)) return -1;
  // The width may be tuned after initialisation.
  ribbon.settings.width = markWidth;
  bool laid = false;
  int index = ribbon.Add(p, n, {0, 0, 0, static_cast<uint8_t>(Clamp01(opacity) * 255)}, last, &laid);
  if (!laid) return index;
  meshUpdated = true;
  if (marksRenderer) marksRenderer->SetSharedMaterial(skid && skidMaterial ? skidMaterial : activeMaterial);
  return index;
}

std::shared_ptr<Material> TyreTrailController::ShownMaterial() const {
  return marksRenderer ? marksRenderer->SharedMaterial() : nullptr;
}

void TyreTrailController::LateUpdate() {
  if (!initialized || !meshUpdated) return;
  meshUpdated = false;
  if (!haveSetBounds) {
    // Never culled: the marks spread over the whole track.
    ribbon.mesh->SetFixedBounds({Vec3(0), Vec3(5000)});
    haveSetBounds = true;
  }
  ribbon.mesh->Changed();
}

}  // namespace dravik
