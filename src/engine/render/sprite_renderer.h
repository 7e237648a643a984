// Flat pictures in the world. SpriteRenderer draws a textured quad in its object's xy plane (a sign,
// a decal on a wall, a picture in a 3D menu); BillboardRenderer turns the quad to face the camera
// (trees and props far away, markers), upright or fully. Both draw two-sided with the sprite shader.
#pragma once

#include <memory>
#include <optional>

#include "engine/render/render_component.h"

namespace dravik {

enum class SpriteBlend {
  Alpha,     // sorted with the transparent draws
  Cutout,    // pixels below alphaCutoff dropped, drawn with the opaque ones (casts shadows)
  Additive,  // glows
};

class SpriteRenderer : public RenderComponent {
 public:
  SpriteRenderer();

  std::shared_ptr<Texture> texture;  // null draws a plain quad
  Color color = Color::White();
  Vec2 size{1, 1};        // metres, before the object's scale
  Vec2 pivot{0.5f, 0.5f};  // the point of the quad at the object, 0..1 from the bottom left
  // The part of the texture shown, in 0..1 (a cell of a sheet).
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
  bool flipX = false;
  SpriteBlend blend = SpriteBlend::Alpha;
  float alphaCutoff = 0.5f;
  bool lit = false;  // shaded by the sun and ambient light
  // A material of its own instead of the built-in one; its shader reads "mainTex" and vertex colours.
  std::shared_ptr<dravik::Material> material;

  std::optional<Bounds> WorldBounds() const override;
  void Submit(DrawList& out, const Camera& camera) const override;

 protected:
  // The quad's pose for a camera: the object's, or turned towards the camera by a billboard.
  virtual Mat4 Pose(const Camera& camera) const;
  const dravik::Material& DrawMaterial() const;
  const Mesh& Quad() const;

 private:
  mutable std::shared_ptr<Mesh> quad;
  mutable std::shared_ptr<dravik::Material> builtIn;
  mutable uint64_t builtKey = 0;
};

class BillboardRenderer : public SpriteRenderer {
 public:
  // Upright turns only about the world's y axis (trees, people); otherwise it faces the view fully.
  bool upright = true;

  std::optional<Bounds> WorldBounds() const override;

 protected:
  Mat4 Pose(const Camera& camera) const override;
};

// The rotation that turns a quad at position to face the camera (its -z towards the viewer).
Quat FaceCamera(const Camera& camera, Vec3 position, bool upright);

}  // namespace dravik
