// A mesh bent by bones: each bone is an ordinary object (moved by code or by animator transform
// tracks), and the vertex stage blends up to four bone matrices a vertex (the SKINNED variant).
// Bind poses come from the mesh (glTF skins fill them). A missing or destroyed bone holds its
// vertices at the bind pose.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/render_component.h"

namespace dravik {

class SkinnedMeshRenderer : public RenderComponent {
 public:
  // The most bones one mesh may use (the size of the shader's bone array).
  static constexpr int MAX_BONES = 48;

  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<dravik::Material> material);

  std::shared_ptr<Mesh> mesh;
  // One per submesh; the last repeats for submeshes beyond the list.
  std::vector<std::shared_ptr<dravik::Material>> materials;
  // Bone i moves the vertices weighted to index i; entries may be empty.
  std::vector<Ref<Object>> bones;
  // The skeleton's top bone; bounds are drawn around the bones under it when set.
  Ref<Object> rootBone;
  // Coarser meshes for far away, as MeshRenderer's: bound to the same bones, drawn with the same
  // materials; a level without a mesh draws nothing.
  std::vector<MeshRenderer::Lod> lods;
  // The mesh drawn for a camera at this point; none when a level hides it.
  const Mesh* MeshSeenFrom(Vec3 eye) const;

  // This renderer's own copy of its first material, made on first use.
  const std::shared_ptr<dravik::Material>& Material();
  // Finds bones by the mesh's bone names among the objects under root (root included).
  void BindBonesByName(Ref<Object> root);

  std::optional<Bounds> WorldBounds() const override;
  void Submit(DrawList& out, const Camera& camera) const override;

 private:
  void UpdateBones() const;
  mutable ShaderProperties boneValues;
  mutable std::vector<Mat4> matrices;
  bool ownMaterial = false;
};

}  // namespace dravik
