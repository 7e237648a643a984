/*
 * Lays a string out and turns it into a mesh with one submesh and one material per texture,
 * rebuilt only on demand. SetText just raises a flag, and the next call that goes through Layout
 * (Size, WorldBounds, Submit) does the rebuild. Vertices are stored in metres in the object's own
 * xy plane. Pose is applied at submission, so moving the object or the camera needs no rebuild.
 */
#include "engine/text/text_mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <map>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace dravik {

TextMesh::TextMesh() { castShadows = false; }

void TextMesh::SetText(std::string_view utf8) {
  // Setting an equal string again keeps the mesh, so a caller may do it every frame.
  if (text == utf8) return;
  text = utf8;
  dirty = true;
}

const TextLayout& TextMesh::Layout() const {
  if (dirty) Build();
  return layout;
}

void TextMesh::Build() const {
  dirty = false;
  layout = LayoutText(text, style, Vec2(maxWidth, 0));
  if (!mesh) mesh = std::make_shared<Mesh>("text");
  mesh->positions.clear();
  mesh->uv.clear();
  mesh->colors.clear();
  mesh->indices.clear();
  mesh->submeshes.clear();
  materials.clear();
  // One submesh per texture (atlas page or sprite sheet), in the order they first appear.
  std::map<std::pair<const Texture*, bool>, std::vector<const GlyphQuad*>> groups;
  // The map is ordered by pointer address, which says nothing about the text, so this list records
  // first appearance. The map's values point into layout.quads, which must stay unchanged until
  // the loop below ends.
  std::vector<std::pair<const Texture*, bool>> order;
  for (auto& q : layout.quads) {
    auto key = std::make_pair(q.texture.get(), q.isSprite);
    auto [it, fresh] = groups.try_emplace(key);
    if (fresh) order.push_back(key);
    it->second.push_back(&q);
  }
  // Moves the pivot to the origin while still in layout pixels: a 200 by 40 text with pivot (0.5,
  // 0.5) shifts by (-100, -20), and at 0.01 metres per pixel spans -1 to 1 in x.
  Vec2 offset = -pivot * layout.size;
  for (auto& key : order) {
    auto& quads = groups[key];
    SubMesh sm{static_cast<uint32_t>(mesh->indices.size()), 0};
    for (const GlyphQuad* q : quads) {
      // Corners go in as bottom left, top left, top right, bottom right; the second quad has base
      // 4 and gets indices 4, 5, 6, 4, 6, 7.
      auto base = static_cast<uint32_t>(mesh->positions.size());
      Vec2 lo = (q->min + offset) * metresPerPixel, hi = (q->max + offset) * metresPerPixel;
      mesh->positions.insert(mesh->positions.end(), {{lo.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}});
      // As on the canvas: uvMin belongs to the quad's bottom left corner.
      mesh->uv.insert(mesh->uv.end(), {q->uvMin, {q->uvMin.x, q->uvMax.y}, q->uvMax, {q->uvMax.x, q->uvMin.y}});
      mesh->colors.insert(mesh->colors.end(), 4, q->color);
      for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
    }
    sm.indexCount = static_cast<uint32_t>(mesh->indices.size()) - sm.firstIndex;
    mesh->submeshes.push_back(sm);
    auto m = std::make_shared<Material>(Shader::Find("sprite"), "text");
    m->blend = BlendMode::Alpha;
    m->depthWrite = false;
    m->cull = CullMode::Off;
    m->SetKeyword("GLYPHS", !key.second);
    // The renderer only reads textures; the layout keeps this one alive with the mesh.
    const auto& shared = quads.front()->texture;
    m->SetTexture("mainTex", std::const_pointer_cast<Texture>(shared));
    materials.push_back(std::move(m));
  }
  // The same Mesh object is refilled in place, so its address alone would not show that its
  // contents are new.
  mesh->Changed();
}

Mat4 TextMesh::Pose(const Camera& camera) const {
  if (!faceCamera) return Owner().LocalToWorld();
  // When facing the camera the object's own rotation is ignored; its position and scale still
  // count.
  Vec3 at = Owner().Position();
  return glm::translate(Mat4(1), at) * glm::mat4_cast(FaceCamera(camera, at, upright)) *
         glm::scale(Mat4(1), Owner().LossyScale());
}

std::optional<Bounds> TextMesh::WorldBounds() const {
  Vec2 size = Size();
  Vec2 lo = -pivot * size, hi = lo + size;
  if (!faceCamera) return Bounds::FromMinMax(Vec3(lo, -0.01f), Vec3(hi, 0.01f)).Transformed(Owner().LocalToWorld());
  Vec3 scale = glm::abs(Owner().LossyScale());
  // The distance from the pivot to the farthest corner holds for any turn towards the camera,
  // which is not known here. A 2 by 1 metre text with a centred pivot reaches sqrt(1 + 0.25),
  // about 1.12.
  float reach = glm::length(glm::max(glm::abs(lo), glm::abs(hi)) * Vec2(scale.x, scale.y));
  return Bounds{Owner().Position(), Vec3(reach)};
}

void TextMesh::Submit(DrawList& out, const Camera& camera) const {
  // Called for its side effect: it brings mesh and materials up to date before they are tested.
  Layout();
  if (!mesh || materials.empty()) return;
  Mat4 model = Pose(camera);
  // Build adds a submesh and a material in the same pass, so index i matches in both.
  for (size_t i = 0; i < materials.size(); ++i)
    out.Add({.mesh = mesh.get(),
             .submesh = static_cast<int>(i),
             .material = materials[i].get(),
             .model = model,
             .castShadows = false,
             .receiveShadows = false});
}

}  // namespace dravik
