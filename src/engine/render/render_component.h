// What the renderer draws: components that hand it draw items for each camera. MeshRenderer draws a
// mesh with one material per submesh; InstancedMeshRenderer draws one mesh at many poses (rocks,
// trees). Other kinds (particles, trails, skinned meshes) derive from RenderComponent and fill a
// mesh of their own each frame.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace dravik {

class Camera;

// One draw: a submesh with a material at a pose, or at many poses when instances is not empty.
struct DrawItem {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  Mat4 model{1};
  std::span<const Mat4> instances;  // must stay valid until the frame is drawn
  // Values for this draw alone, over the material's (bone matrices, a tint); must stay valid too.
  const ShaderProperties* overrides = nullptr;
  // Draws with the SKINNED variant: overrides hold "bones" (see common.glsl) and the mesh has bone streams.
  bool skinned = false;
  bool castShadows = true;
  bool receiveShadows = true;
};

class DrawList {
 public:
  void Add(const DrawItem& item) { items.push_back(item); }
  void Clear() { items.clear(); }
  const std::vector<DrawItem>& Items() const { return items; }
  // Whether the list is filled for the sun's shadow map: a renderer must then not leave out what the
  // camera does not see, since its shadow may still fall in view.
  bool ForShadows() const { return forShadows; }
  // sunView, when known, is the shadow map's view-projection: what lies outside it casts nothing there.
  void SetForShadows(bool value, std::optional<Mat4> sunView = std::nullopt) {
    forShadows = value;
    shadowView = value ? sunView : std::nullopt;
  }
  const std::optional<Mat4>& ShadowView() const { return shadowView; }

 private:
  std::vector<DrawItem> items;
  bool forShadows = false;
  std::optional<Mat4> shadowView;
};

class RenderComponent : public Component {
 public:
  bool castShadows = true;
  bool receiveShadows = true;

  // The box the renderer culls against, in world space; none is never culled.
  virtual std::optional<Bounds> WorldBounds() const = 0;
  // Adds this frame's draws for a camera that sees it.
  virtual void Submit(DrawList& out, const Camera& camera) const = 0;

  // Whether any camera drew it in the last frame; false once disabled.
  bool IsVisible() const { return visible; }
  // Raised after a drawn frame in which visibility changed (true: became visible).
  Event<bool> onVisibilityChanged;
  int Layer() const { return Owner().Layer(); }

  // Every enabled renderer.
  static std::vector<Ref<RenderComponent>> All();
  // The distances at which renderers switch to their coarser levels of detail are multiplied by
  // this: below 1 a cheaper quality level takes them nearer. 1 by default; at least 0.01.
  static float LodBias();
  static void SetLodBias(float bias);
  void OnEnable() override;
  void OnDisable() override;

  // The renderer reports what it drew.
  void SetVisible(bool value);

 protected:
  // Adds one draw per submesh of the mesh, each with its material (the last one repeats for submeshes
  // beyond the list; an empty slot draws nothing), filling in mesh, submesh and material of `item`.
  static void SubmitSubmeshes(DrawList& out, const Mesh& mesh,
                              const std::vector<std::shared_ptr<dravik::Material>>& materials, DrawItem item);

 private:
  bool visible = false;
};

class MeshRenderer : public RenderComponent {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<dravik::Material> material);

  std::shared_ptr<Mesh> mesh;
  // One per submesh; the last repeats for submeshes beyond the list.
  std::vector<std::shared_ptr<dravik::Material>> materials;

  // Coarser meshes for far away, nearest first: from its distance on (metres from the camera to the
  // middle of the renderer's box), a level is drawn in place of `mesh`, with the same materials. A
  // level without a mesh draws nothing: the part is too small to see from there.
  struct Lod {
    std::shared_ptr<Mesh> mesh;
    float fromDistance = 0;
  };
  std::vector<Lod> lods;
  // The mesh drawn for a camera at this point; none when a level hides it.
  const Mesh* MeshSeenFrom(Vec3 eye) const;

  // The shared material: changing it changes every renderer that uses it.
  const std::shared_ptr<dravik::Material>& SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<dravik::Material> m);
  // This renderer's own copy, made from the shared one on first use and kept after.
  const std::shared_ptr<dravik::Material>& Material();
  std::vector<std::shared_ptr<dravik::Material>>& Materials();

  std::optional<Bounds> WorldBounds() const override;
  void Submit(DrawList& out, const Camera& camera) const override;

 private:
  std::vector<bool> owned;  // which materials are this renderer's copies
};

class InstancedMeshRenderer : public RenderComponent {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<dravik::Material> material;
  // Poses relative to the object; call Changed() after editing so bounds follow.
  std::vector<Mat4> instances;
  void Changed();

  // The camera's own view leaves out the instances wholly outside it; the shadow map gets them all.
  // A coarser mesh for the instances that stand at least `farFrom` metres from the camera (with the
  // same material); none draws them all with `mesh`.
  std::shared_ptr<Mesh> farMesh;
  float farFrom = 0;

  std::optional<Bounds> WorldBounds() const override;
  void Submit(DrawList& out, const Camera& camera) const override;

 private:
  Bounds localBounds;
  mutable std::vector<Mat4> world, farWorld;
};

}  // namespace dravik
