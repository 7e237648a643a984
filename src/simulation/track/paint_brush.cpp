#include "simulation/track/paint_brush.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/render_component.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace dravik {

namespace {

struct PaintEntry {
  Ref<Collider> collider;
  std::string scene;
  std::shared_ptr<Texture> texture;
};

std::vector<PaintEntry>& PaintTextures() {
  static std::vector<PaintEntry> entries;
  return entries;
}

// The scene manager whose unloads drop paint textures; listened to once. Textures of colliders that
// are gone are also dropped whenever the list is next used, should a later world reuse the address.
SceneManager* hookedScenes = nullptr;

void HookSceneUnloads() {
  if (!World::Exists()) return;
  SceneManager& scenes = World::Get().Scenes();
  if (hookedScenes == &scenes) return;
  hookedScenes = &scenes;
  scenes.onSceneUnloaded += [](const std::string& name) { PaintBrush::DropPaintTextures(name); };
}

}  // namespace

void PaintBrush::DropPaintTextures(const std::string& sceneName) {
  std::erase_if(PaintTextures(), [&](const PaintEntry& e) { return !e.collider || e.scene == sceneName; });
}

std::shared_ptr<Texture> PaintBrush::PaintTextureOf(const Ref<Collider>& collider) {
  for (auto& e : PaintTextures())
    if (e.collider && e.collider == collider) return e.texture;
  return nullptr;
}

size_t PaintBrush::PaintTextureCount() {
  std::erase_if(PaintTextures(), [](const PaintEntry& e) { return !e.collider; });
  return PaintTextures().size();
}

std::shared_ptr<Texture> PaintBrush::RoundBrush() {
  constexpr int N = 64;
  Image image(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / N * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / N * 2 - 1;
      float k = Clamp01(1 - std::sqrt(dx * dx + dy * dy));
      image.SetPixel(x, y, {1, 1, 1, std::min(1.0f, k * 2.0f)});
    }
  return std::make_shared<Texture>(std::move(image), "round_brush");
}

void PaintBrush::Awake() {
  Image white(1, 1, PixelFormat::R16);
  white.SetPixel(0, 0, Color{0, 0, 0, 1});
  whiteMap = std::make_shared<Texture>(std::move(white), "PaintWhite");
  HookSceneUnloads();
}

std::shared_ptr<Texture> PaintBrush::TextureFor(const Ref<Collider>& collider) {
  if (auto found = PaintTextureOf(collider)) return found;
  std::erase_if(PaintTextures(), [](const PaintEntry& e) { return !e.collider; });
  auto renderer = collider->Owner().Get<MeshRenderer>();
  std::shared_ptr<Texture> texture;
  // A surface that already keeps a paint map of the same size (a mud pit's tyre tracks) is painted
  // into: replacing it would wipe what was drawn there.
  if (renderer && renderer->Material())
    if (auto bound = renderer->Material()->GetTexture(SPLAT_SLOT);
        bound && bound->Width() == resolution && bound->Height() == resolution)
      texture = bound;
  if (!texture) {
    texture = Texture::RenderTarget(resolution, resolution, PixelFormat::R16, false, "SplatMap");
    if (Renderer::Exists()) {
      Material copy(Shader::Find("blit"), "PaintClear");
      Renderer::Get().Blit(whiteMap, texture, copy);
    }
    if (renderer && renderer->Material()) renderer->Material()->SetTexture(SPLAT_SLOT, texture);
  }
  Scene* scene = collider->Owner().OwnerScene();
  PaintTextures().push_back({collider, scene ? scene->Name() : std::string(), texture});
  return texture;
}

void PaintBrush::Update() {
  if (!PhysicsWorld::Exists()) return;  // nothing to paint on: a car shown outside a race
  auto hit = Physics::Raycast(Owner().Position() + Vec3{0, 2, 0}, -axis::UP, 5, layerMask, includeTriggers);
  if (!hit || !hit->collider) return;
  auto texture = TextureFor(hit->collider);
  Vec2 c = hit->uv2;
  if (std::fabs(c.x - stored.x) <= 1e-5f && std::fabs(c.y - stored.y) <= 1e-5f) return;
  stored = c;
  ++stamps;
  if (!brushTexture || !Renderer::Exists()) return;
  // The brush covers 2w / brushSize by 2h / brushSize pixels around the hit's texel.
  float res = static_cast<float>(resolution);
  BrushStamp stamp;
  stamp.brush = brushTexture;
  stamp.center = c;
  stamp.size = {2 * static_cast<float>(brushTexture->Width()) / brushSize / res,
                2 * static_cast<float>(brushTexture->Height()) / brushSize / res};
  Renderer::Get().Stamp(texture, stamp);
}

}  // namespace dravik
