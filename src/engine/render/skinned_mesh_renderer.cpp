/*
 * Draws a mesh whose vertices follow other objects in the scene. For each camera, Submit picks a
 * detail level, refreshes the bone matrices if that level carries usable weights, and hands the
 * submeshes to the draw list. The matrices live in the component and are reused between calls.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <functional>

#include "engine/core/errors.h"
#include "engine/render/camera.h"

namespace dravik {

SkinnedMeshRenderer::SkinnedMeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<dravik::Material> material)
    : mesh(std::move(m)) {
  if (material) materials.push_back(std::move(material));
}

const std::shared_ptr<Material>& SkinnedMeshRenderer::Material() {
  if (materials.empty() || !materials[0])
    throw EngineError("SkinnedMeshRenderer on '" + Owner().Name() + "' has no material to copy");
  if (!ownMaterial) {
    materials[0] = materials[0]->Clone();
    ownMaterial = true;
  }
  return materials[0];
}

// Walks the tree parent first, and the first object with a matching name wins. Old bindings are
// dropped at the start, so names not found end up empty; with no mesh or root they are left alone.
void SkinnedMeshRenderer::BindBonesByName(Ref<Object> root) {
  if (!mesh || !root) return;
  bones.assign(mesh->boneNames.size(), {});
  std::function<void(Object&)> visit = [&](Object& o) {
    for (size_t i = 0; i < mesh->boneNames.size(); ++i)
      if (!bones[i] && mesh->boneNames[i] == o.Name()) bones[i] = Ref<Object>(&o);
    for (size_t c = 0; c < o.ChildCount(); ++c) visit(*o.Child(c));
  };
  visit(*root);
}

void SkinnedMeshRenderer::UpdateBones() const {
  // The longer list decides, capped at the shader's array size: 50 bones with 40 bind poses give
  // 48 matrices.
  size_t count = std::min<size_t>(std::max(bones.size(), mesh->bindPoses.size()), MAX_BONES);
  matrices.resize(count);
  Mat4 toLocal = Owner().WorldToLocal();
  for (size_t i = 0; i < count; ++i) {
    const Object* bone = i < bones.size() ? bones[i].Get() : nullptr;
    Mat4 bind = i < mesh->bindPoses.size() ? mesh->bindPoses[i] : Mat4(1);
    // Read right to left: bind pose into the bone's space, bone to world, world back to this
    // object's space. The last step is needed because Submit passes LocalToWorld as the model
    // matrix, which would otherwise be applied twice.
    matrices[i] = bone ? toLocal * bone->LocalToWorld() * bind : Mat4(1);
  }
  if (matrices.empty()) matrices.emplace_back(1);
  boneValues.SetMatrixArray("bones", matrices);
}

std::optional<Bounds> SkinnedMeshRenderer::WorldBounds() const {
  if (!mesh) return Bounds{};
  const Mat4& world = Owner().LocalToWorld();
  Bounds rest = mesh->LocalBounds();
  // The rest box carried by each bone that moves it, joined: loose, but it follows a bent limb.
  Vec3 lo = rest.Transformed(world).Min(), hi = rest.Transformed(world).Max();
  size_t count = std::min<size_t>(std::min(bones.size(), mesh->bindPoses.size()), MAX_BONES);
  for (size_t i = 0; i < count; ++i) {
    const Object* bone = bones[i].Get();
    // UpdateBones gives such a bone the identity, so its vertices stay within the rest box already
    // counted.
    if (!bone) continue;
    Bounds b = rest.Transformed(bone->LocalToWorld() * mesh->bindPoses[i]);
    lo = glm::min(lo, b.Min());
    hi = glm::max(hi, b.Max());
  }
  return Bounds::FromMinMax(lo, hi);
}

const Mesh* SkinnedMeshRenderer::MeshSeenFrom(Vec3 eye) const {
  if (!mesh || lods.empty()) return mesh.get();
  float distance = glm::distance(eye, mesh->LocalBounds().Transformed(Owner().LocalToWorld()).center);
  const Mesh* shown = mesh.get();
  // The last level that passes wins, so lods must be sorted by rising distance. With levels at 20
  // and 50 and a bias of 1, a distance of 60 picks the second; a bias of 2 moves them to 40 and
  // 100 and picks the first.
  for (auto& lod : lods)
    if (distance >= lod.fromDistance * LodBias()) shown = lod.mesh.get();
  return shown;
}

void SkinnedMeshRenderer::Submit(DrawList& out, const Camera& camera) const {
  if (!mesh || materials.empty()) return;
  const Mesh* shown = MeshSeenFrom(camera.Owner().Position());
  if (!shown) return;
  // The bones are the mesh's; a level shares its bind poses.
  bool skinned = !shown->boneWeights.empty() && shown->boneWeights.size() == shown->positions.size() &&
                 shown->boneIndices.size() == shown->positions.size();
  if (skinned) UpdateBones();
  SubmitSubmeshes(out, *shown, materials,
                  {.model = Owner().LocalToWorld(),
                   .overrides = skinned ? &boneValues : nullptr,
                   .skinned = skinned,
                   .castShadows = castShadows,
                   .receiveShadows = receiveShadows});
}

}  // namespace dravik
