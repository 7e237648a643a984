/*
 * Labels pieces of generated terrain and keeps a copy of the road mesh's settings on its object.
 */
#include "simulation/track/track_authoring_data.h"

namespace dravik {

void TerrainPatch::Set(PatchType type, int slice, int submesh) {
  patchType = type;
  sliceIndex = slice;
  submeshIndex = submesh;
}

std::string TerrainPatch::ToString() const {
  const char* name = patchType == PatchType::Foreground ? "Foreground" : patchType == PatchType::Background ? "Background" : "Undefined";
  return "Type (" + std::string(name) + "), Slice (" + std::to_string(sliceIndex) + "), SubMesh (" + std::to_string(submeshIndex) + ")";
}

void RoadMeshSerializable::Initialize(const RoadMeshProperties& props) {
  if (!properties) properties = std::make_unique<RoadMeshProperties>();
  // Copy is a plain assignment, so the three materials stay shared with props rather than being
  // duplicated.
  properties->Copy(props);
}

}  // namespace dravik
