/*
 * Keeps the list of enabled renderers and turns their meshes into draw items. Enabling and
 * disabling a component edits the list, and the renderer walks a copy of it from All(), tests
 * WorldBounds and then calls Submit. MeshRenderer picks one level of detail and hands over a draw
 * per submesh, while InstancedMeshRenderer first culls its poses and splits them by distance. Both
 * scale their switching distances by the shared lodBias.
 */
#include "engine/render/render_component.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/render/camera.h"

namespace dravik {
namespace {
std::vector<Ref<RenderComponent>>& Registry() {
  static std::vector<Ref<RenderComponent>> all;
  return all;
}
}  // namespace

void RenderComponent::OnEnable() { Registry().push_back(Ref<RenderComponent>(this)); }

void RenderComponent::OnDisable() {
  std::erase_if(Registry(), [this](const Ref<RenderComponent>& r) { return !r || r.Get() == this; });
  visible = false;  // quietly: this may be the object's destruction
}

std::vector<Ref<RenderComponent>> RenderComponent::All() {
  auto& reg = Registry();
  std::erase_if(reg, [](const Ref<RenderComponent>& r) { return !r; });
  // Returned by value, so a component enabled or disabled while the caller loops does not disturb
  // that loop.
  return reg;
}

void RenderComponent::SetVisible(bool value) {
  if (visible == value) return;
  // Stored before the event is raised, so a handler that asks IsVisible() reads the new state.
  visible = value;
  onVisibilityChanged.Invoke(value);
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<dravik::Material> material) : mesh(std::move(m)) {
  if (material) materials.push_back(std::move(material));
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
  static const std::shared_ptr<dravik::Material> NONE;
  return materials.empty() ? NONE : materials[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<dravik::Material> m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
  // The slot now holds a shared material again, so the next Materials() call clones it instead of
  // handing out the shared one for editing.
  if (!owned.empty()) owned[0] = false;
}

// Goes through Materials(), so it clones the material of every slot, not just the first, and
// throws when there is none.
const std::shared_ptr<Material>& MeshRenderer::Material() { return Materials()[0]; }

std::vector<std::shared_ptr<Material>>& MeshRenderer::Materials() {
  if (materials.empty()) throw EngineError("MeshRenderer on '" + Owner().Name() + "' has no material to copy");
  owned.resize(materials.size(), false);
  for (size_t i = 0; i < materials.size(); ++i)
    if (!owned[i] && materials[i]) {
      materials[i] = materials[i]->Clone();
      owned[i] = true;
    }
  return materials;
}

std::optional<Bounds> MeshRenderer::WorldBounds() const {
  // An empty box rather than nullopt, which would mean "never culled".
  if (!mesh) return Bounds{};
  return mesh->LocalBounds().Transformed(Owner().LocalToWorld());
}

void RenderComponent::SubmitSubmeshes(DrawList& out, const Mesh& mesh,
                                      const std::vector<std::shared_ptr<dravik::Material>>& materials, DrawItem item) {
  if (materials.empty()) return;
  item.mesh = &mesh;
  for (int i = 0; i < mesh.SubMeshCount(); ++i) {
    // With 2 materials and 4 submeshes, the submeshes use materials 0, 1, 1 and 1.
    const auto& m = materials[std::min(static_cast<size_t>(i), materials.size() - 1)];
    // A coarse copy may have lost a small submesh's every triangle.
    if (!m || mesh.GetSubMesh(i).indexCount == 0) continue;
    item.submesh = i;
    item.material = m.get();
    out.Add(item);
  }
}

namespace {
float lodBias = 1;

// The six planes (xyz normal, w offset) of a view-projection's view, facing inwards; none for a
// projection that has no view (a camera without a size yet).
std::optional<std::array<Vec4, 6>> FrustumPlanes(const Mat4& m) {
  // GLM stores columns, so after transposing t[i] is row i of the matrix. A point is in view when
  // -w <= x <= w, which gives the planes row 3 + row 0 and row 3 - row 0, and likewise for y and
  // z.
  Mat4 t = glm::transpose(m);
  std::array<Vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (auto& q : p) {
    float length = glm::length(Vec3(q));
    if (!std::isfinite(length) || length < 1e-12f || !std::isfinite(q.w)) return std::nullopt;
    q /= length;
  }
  return p;
}
}  // namespace

float RenderComponent::LodBias() { return lodBias; }
void RenderComponent::SetLodBias(float bias) { lodBias = std::max(bias, 0.01f); }

const Mesh* MeshRenderer::MeshSeenFrom(Vec3 eye) const {
  if (!mesh || lods.empty()) return mesh.get();
  float distance = glm::distance(eye, mesh->LocalBounds().Transformed(Owner().LocalToWorld()).center);
  const Mesh* shown = mesh.get();
  // The last level that matches wins, so lods must be sorted by rising distance. With levels from
  // 20 and 60 and a bias of 0.5 they start at 10 and 30, so at 25 the first is shown.
  for (auto& lod : lods)
    if (distance >= lod.fromDistance * lodBias) shown = lod.mesh.get();
  return shown;
}

void MeshRenderer::Submit(DrawList& out, const Camera& camera) const {
  if (!mesh) return;
  if (const Mesh* shown = MeshSeenFrom(camera.Owner().Position()))
    SubmitSubmeshes(out, *shown, materials,
                    {.model = Owner().LocalToWorld(), .castShadows = castShadows, .receiveShadows = receiveShadows});
}

void InstancedMeshRenderer::Changed() {
  if (!mesh || instances.empty()) {
    localBounds = {};
    return;
  }
  // Starts from the first instance's box rather than an empty one, which would pull the origin
  // into the result.
  Bounds b = mesh->LocalBounds().Transformed(instances[0]);
  Vec3 lo = b.Min(), hi = b.Max();
  for (auto& m : instances) {
    Bounds t = mesh->LocalBounds().Transformed(m);
    lo = glm::min(lo, t.Min());
    hi = glm::max(hi, t.Max());
  }
  localBounds = Bounds::FromMinMax(lo, hi);
}

std::optional<Bounds> InstancedMeshRenderer::WorldBounds() const {
  return localBounds.Transformed(Owner().LocalToWorld());
}

void InstancedMeshRenderer::Submit(DrawList& out, const Camera& camera) const {
  if (!mesh || !material || instances.empty()) return;
  const Mat4& parent = Owner().LocalToWorld();
  // The draw items hold spans into world and farWorld, so a list must be drawn before this
  // renderer's next Submit refills them.
  world.resize(instances.size());
  for (size_t i = 0; i < instances.size(); ++i) world[i] = parent * instances[i];
  // Each instance's box, as a ball around its middle, against the sides of the camera's view, or for
  // the shadow map against the sun's box: a shadow may fall in view from beside the camera.
  std::optional<std::array<Vec4, 6>> planes;
  if (!out.ForShadows())
    planes = FrustumPlanes(camera.ViewProjection());
  else if (const auto& shadowView = out.ShadowView())
    planes = FrustumPlanes(*shadowView);
  if (planes) {
    Vec3 middle = mesh->LocalBounds().center;
    float radius = glm::length(mesh->LocalBounds().extents);
    std::erase_if(world, [&](const Mat4& m) {
      // The longest axis scales the ball, so it still covers a mesh stretched unevenly: radius 3
      // at scale (1, 2, 1) becomes 6, and the instance goes only when its middle lies more than 6
      // behind a plane.
      float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
      Vec3 c = Vec3(m * Vec4(middle, 1));
      for (auto& p : *planes)
        if (glm::dot(Vec3(p), c) + p.w < -radius * scale) return true;
      return false;
    });
  }
  farWorld.clear();
  if (farMesh && farMesh != mesh) {
    // Far instances move to the coarse mesh's list.
    Vec3 eye = camera.Owner().Position();
    Vec3 middle = mesh->LocalBounds().center;
    // Squared, to compare without a root: farFrom 40 at a bias of 0.5 gives 20 * 20 = 400.
    float limit = farFrom * lodBias * farFrom * lodBias;
    auto near = std::partition(world.begin(), world.end(), [&](const Mat4& m) {
      Vec3 d = Vec3(m * Vec4(middle, 1)) - eye;
      return glm::dot(d, d) < limit;
    });
    farWorld.assign(near, world.end());
    world.erase(near, world.end());
  }
  auto add = [&](const Mesh& drawn, const std::vector<Mat4>& poses) {
    // An item with no instances means a single draw at its model matrix, so an empty list would
    // otherwise put one stray mesh at the world's origin.
    if (poses.empty()) return;
    for (int s = 0; s < drawn.SubMeshCount(); ++s)
      out.Add({.mesh = &drawn,
               .submesh = s,
               .material = material.get(),
               .instances = poses,
               .castShadows = castShadows,
               .receiveShadows = receiveShadows});
  };
  add(*mesh, world);
  // Still empty when farMesh is the same mesh as the near one, so nothing is drawn twice.
  if (farMesh) add(*farMesh, farWorld);
}

}  // namespace dravik
