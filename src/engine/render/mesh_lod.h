// Coarse copies of a mesh for drawing it far away, where its small parts cover a pixel or less.
// The vertices in one grid cell move to their mean (keeping one vertex for each way they face, so
// that creases keep their shading) and triangles that collapse go: small bumps (tread blocks,
// bolts, spokes) flatten into what they sit on, while the outline, the submeshes and every shared
// corner stay, so no crack opens.
#pragma once

#include <memory>

#include "engine/render/mesh.h"

namespace dravik {

// The mesh with its vertices merged in cells of `cell` metres (its own units). A skinned mesh's
// vertices merge only with those bound to the same bones alike, so the copy bends as it does. Meshes
// without triangles come back as they are (the same pointer), as does a cell of 0 or less.
std::shared_ptr<Mesh> ClusteredMesh(const std::shared_ptr<Mesh>& source, float cell);

// ClusteredMesh, made once per mesh and cell size and shared while anyone draws it.
std::shared_ptr<Mesh> SharedClusteredMesh(const std::shared_ptr<Mesh>& source, float cell);

}  // namespace dravik
