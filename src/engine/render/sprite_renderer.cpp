/*
 * Draws a textured rectangle, either fixed in its object's plane or turned toward each camera.
 * Submit gathers a cached quad, a cached or user-given material and a pose; billboards replace
 * only the pose and the bounds. The quad and built-in material belong to the renderer, and the
 * draw list receives pointers to them, so they must outlive the draw.
 */
#include "engine/render/sprite_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <functional>

#include "engine/render/camera.h"

namespace dravik {

SpriteRenderer::SpriteRenderer() { castShadows = false; }

const Mesh& SpriteRenderer::Quad() const {
  if (!quad) {
    quad = std::make_shared<Mesh>("sprite");
    quad->positions.resize(4);
    quad->uv.resize(4);
    quad->colors.resize(4);
    quad->normals.assign(4, Vec3(0, 0, -1));
    quad->indices = {0, 1, 2, 0, 2, 3};
  }
  // Corners bottom left, top left, top right, bottom right: clockwise seen from -z.
  Vec2 lo = -pivot * size, hi = (Vec2(1) - pivot) * size;
  Vec2 u0 = uvMin, u1 = uvMax;
  // Only the texture coordinates swap; the corners keep their places, so the winding is unchanged.
  if (flipX) std::swap(u0.x, u1.x);
  const Vec3 corners[4] = {{lo.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}};
  const Vec2 uvs[4] = {{u0.x, u0.y}, {u0.x, u1.y}, {u1.x, u1.y}, {u1.x, u0.y}};
  bool changed = false;
  for (size_t i = 0; i < 4; ++i) {
    // Compared before being overwritten below, so an unchanged sprite doesn't mark its mesh as
    // changed.
    changed |= quad->positions[i] != corners[i] || quad->uv[i] != uvs[i] || quad->colors[i] != color;
    quad->positions[i] = corners[i];
    quad->uv[i] = uvs[i];
    quad->colors[i] = color;
  }
  if (changed) quad->Changed();
  return *quad;
}

const Material& SpriteRenderer::DrawMaterial() const {
  if (material) return *material;
  // What the built-in material depends on; it is remade only when one of these changes.
  uint64_t key = std::hash<const void*>{}(texture.get()) ^ (static_cast<uint64_t>(blend) << 1) ^
                 (static_cast<uint64_t>(lit) << 4) ^ (static_cast<uint64_t>(alphaCutoff * 255) << 8);
  if (!builtIn || key != builtKey) {
    builtIn = std::make_shared<dravik::Material>(Shader::Find("sprite"), "sprite");
    builtIn->cull = CullMode::Off;
    if (texture) builtIn->SetTexture("mainTex", texture);
    builtIn->SetKeyword("LIT", lit);
    // Blended kinds leave depth unwritten so that they don't hide what is drawn behind them later.
    // Cutout keeps the material's default blend and depth settings and discards by threshold
    // instead.
    switch (blend) {
      case SpriteBlend::Alpha:
        builtIn->blend = BlendMode::Alpha;
        builtIn->depthWrite = false;
        break;
      case SpriteBlend::Cutout:
        builtIn->EnableKeyword("CUTOUT");
        builtIn->SetFloat("alphaCutoff", alphaCutoff);
        break;
      case SpriteBlend::Additive:
        builtIn->blend = BlendMode::Additive;
        builtIn->EnableKeyword("ADDITIVE");
        builtIn->depthWrite = false;
        break;
    }
    builtKey = key;
  }
  return *builtIn;
}

Mat4 SpriteRenderer::Pose(const Camera&) const { return Owner().LocalToWorld(); }

std::optional<Bounds> SpriteRenderer::WorldBounds() const {
  Vec2 lo = -pivot * size, hi = (Vec2(1) - pivot) * size;
  // A little thickness keeps the box from being completely flat.
  return Bounds::FromMinMax(Vec3(lo, -0.01f), Vec3(hi, 0.01f)).Transformed(Owner().LocalToWorld());
}

void SpriteRenderer::Submit(DrawList& out, const Camera& camera) const {
  const Mesh& mesh = Quad();
  // Shadows need both the flag and the Cutout kind, and blend decides this even when a custom
  // material is set.
  out.Add({.mesh = &mesh,
           .material = &DrawMaterial(),
           .model = Pose(camera),
           .castShadows = castShadows && blend == SpriteBlend::Cutout,
           .receiveShadows = receiveShadows});
}

Quat FaceCamera(const Camera& camera, Vec3 position, bool upright) {
  Vec3 toCamera = camera.Owner().Position() - position;
  if (upright) {
    toCamera.y = 0;
    // With the camera straight above or below, no horizontal direction is left to normalise, so
    // its own rotation is used.
    if (glm::dot(toCamera, toCamera) < 1e-8f) return camera.Owner().Rotation();
    // Negated because the quad's front looks along -z: for a camera offset of (3, 5, 4), +z points
    // along (-0.6, 0, -0.8), away from the camera.
    return LookRotation(-glm::normalize(toCamera));
  }
  // Parallel to the view plane, so that neighbours line up and nothing shears at the screen's edge.
  return camera.Owner().Rotation();
}

Mat4 BillboardRenderer::Pose(const Camera& camera) const {
  Vec3 at = Owner().Position();
  Vec3 scale = Owner().LossyScale();
  // The object's own rotation is left out; only its position and scale count.
  return glm::translate(Mat4(1), at) * glm::mat4_cast(FaceCamera(camera, at, upright)) * glm::scale(Mat4(1), scale);
}

std::optional<Bounds> BillboardRenderer::WorldBounds() const {
  // Any turn about the object: a box as wide as the quad's farthest corner.
  Vec2 lo = -pivot * size, hi = (Vec2(1) - pivot) * size;
  Vec3 scale = glm::abs(Owner().LossyScale());
  // Takes the larger distance from the pivot on each axis. A 2 by 1 quad at scale 1 reaches about
  // 1.12 with a centred pivot, and about 2.24 with the pivot in a corner.
  float reach = glm::length(glm::max(glm::abs(lo), glm::abs(hi)) * Vec2(scale.x, scale.y));
  Vec3 centre = Owner().Position();
  return Bounds{centre, Vec3(reach)};
}

}  // namespace dravik
