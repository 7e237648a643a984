/*
 * Keeps a mesh's bounds, normals and version in step with its streams, and hands its graphics
 * handles over for later release. A destroyed mesh only queues its device copy; ReleaseDeadMeshes
 * then passes the queued copies to the given callback.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace dravik {
namespace {
std::vector<Mesh::DeviceCopy>& DeadCopies() {
  // Never destroyed: meshs held by other statics (text caches, shared materials) may die after it.
  static auto* dead = new std::vector<Mesh::DeviceCopy>();
  return *dead;
}
}  // namespace

void Bounds::Encapsulate(Vec3 p) {
  Vec3 lo = glm::min(Min(), p);
  Vec3 hi = glm::max(Max(), p);
  *this = FromMinMax(lo, hi);
}

bool Bounds::Contains(Vec3 p) const {
  Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// Each new extent sums the absolute matrix terms times the old extents, so no corners are visited.
// A box with extents of 1 turned 45 degrees about y gets x and z extents of about 1.414.
Bounds Bounds::Transformed(const Mat4& m) const {
  Vec3 c = Vec3(m * Vec4(center, 1));
  Vec3 e{0};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
  return {c, e};
}

Mesh::~Mesh() {
  if (device.vao || device.vertexBuffer || device.indexBuffer) DeadCopies().push_back(device);
}

void Mesh::Changed() {
  ++version;
  if (!fixedBounds) RecalculateBounds();
}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  Vec3 lo = positions[0], hi = positions[0];
  for (auto& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::SetFixedBounds(Bounds b) {
  bounds = b;
  fixedBounds = true;
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Clockwise front faces in a left-handed world: (b - a) x (c - a) points out of the front.
    Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // The cross product is added unnormalised, so larger triangles weigh more in a shared vertex's
    // normal.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) n = Normalize(n);
  ++version;
}

SubMesh Mesh::GetSubMesh(int index) const {
  if (submeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
  if (index < 0 || index >= static_cast<int>(submeshes.size())) return {};
  return submeshes[static_cast<size_t>(index)];
}

void ReleaseDeadMeshes(void (*release)(const Mesh::DeviceCopy&)) {
  // Taken out before the loop, so a mesh destroyed during a release queues for the next call
  // instead of changing the vector being walked.
  auto dead = std::move(DeadCopies());
  DeadCopies().clear();
  for (auto& d : dead) release(d);
}

}  // namespace dravik
