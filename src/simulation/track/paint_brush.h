// Stamps a brush into the splat map of the surface under it, every frame it has moved: a ray from
// 2 m above the brush finds the collider below, which gets its own 16-bit paint texture on its first
// hit (bound as "_SplatMap" on the material of that object's renderer; a map the material already
// carries is painted into instead, so that other painters' marks stay). The textures are shared by
// all brushes and belong to the scene of the collider they paint: they are dropped when it unloads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/object.h"

namespace dravik {

class Collider;
class Texture;

class PaintBrush : public Component {
 public:
  static constexpr std::string_view SPLAT_SLOT = "_SplatMap";

  int resolution = 512;
  float brushSize = 4;
  std::shared_ptr<Texture> brushTexture;
  // What the ray may hit: the surfaces that take paint, and whether they are trigger volumes.
  uint32_t layerMask = Layers::ALL;
  bool includeTriggers = false;

  // A soft round brush, 64 pixels a side: coverage (red times alpha) falls off towards the rim.
  static std::shared_ptr<Texture> RoundBrush();

  void Awake() override;
  void Update() override;

  Vec2 Stored() const { return stored; }
  // Stamps drawn by this brush; a stamp the device cannot draw still counts.
  int StampCount() const { return stamps; }

  // The paint texture of a collider, or null before its first hit.
  static std::shared_ptr<Texture> PaintTextureOf(const Ref<Collider>& collider);
  static size_t PaintTextureCount();
  // Drops the textures of colliders in that scene and of colliders that are gone.
  static void DropPaintTextures(const std::string& sceneName);

 private:
  std::shared_ptr<Texture> TextureFor(const Ref<Collider>& collider);
  std::shared_ptr<Texture> whiteMap;
  Vec2 stored{0};
  int stamps = 0;
};

}  // namespace dravik
