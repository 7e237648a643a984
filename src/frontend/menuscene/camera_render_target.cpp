/*
 * Shares render textures by name through one static map, keyed by the hash of the name. An image's
 * Update measures its rectangle and creates or adopts the texture; creation then asks the camera
 * components to look for it in LateUpdate, where the one with the matching name attaches itself.
 * From then on a size change swaps the texture under the same id and redirects the camera.
 * Destroying the camera component removes the entry.
 */
#include "frontend/menuscene/camera_render_target.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "toolbox/ext/transform_extension.h"

namespace dravik {

std::map<uint32_t, CameraRenderTarget::RenderTextureCameraPair>& CameraRenderTarget::RenderTargets() {
  static std::map<uint32_t, RenderTextureCameraPair> targets;
  return targets;
}

uint32_t CameraRenderTarget::NameToId(std::string_view name) { return Animator::Hash(name); }

std::shared_ptr<Texture> CameraRenderTarget::GetRenderTarget(uint32_t id) {
  auto& targets = RenderTargets();
  auto it = targets.find(id);
  return it == targets.end() ? nullptr : it->second.renderTexture;
}

std::shared_ptr<Texture> CameraRenderTarget::Create(uint32_t id, int width, int height) {
  auto& targets = RenderTargets();
  if (auto it = targets.find(id); it != targets.end()) return it->second.renderTexture;
  auto texture = Texture::RenderTarget(width, height, PixelFormat::Rgba8, true, "render target");
  texture->filter = TextureFilter::Linear;
  targets[id] = {{}, texture};
  // Each LateUpdate that refreshes takes one off this count. With three live components it goes 3,
  // 2, 1, 0, after which LateUpdate costs only a comparison.
  refreshRequests = instanceCount;
  return texture;
}

std::shared_ptr<Texture> CameraRenderTarget::Resize(uint32_t id, int width, int height) {
  auto& targets = RenderTargets();
  auto it = targets.find(id);
  if (it == targets.end()) return nullptr;
  auto& pair = it->second;
  if (pair.renderTexture && pair.renderTexture->Width() == width && pair.renderTexture->Height() == height)
    return pair.renderTexture;
  auto texture = Texture::RenderTarget(width, height, PixelFormat::Rgba8, true, "render target");
  texture->filter = TextureFilter::Linear;
  // The camera is moved to the new texture before the old one gives up its device memory, so it is
  // not left drawing into a released target. A camera that was given some other target is not
  // touched.
  if (pair.camera && pair.camera->targetTexture == pair.renderTexture) pair.camera->targetTexture = texture;
  if (pair.renderTexture) pair.renderTexture->ReleaseDeviceMemory();
  pair.renderTexture = texture;
  return texture;
}

void CameraRenderTarget::RenderCameras(const Camera& before) {
  // The renderer draws the enabled cameras by depth each frame: the targets' cameras go first.
  for (auto& [id, pair] : RenderTargets()) {
    if (!pair.camera || pair.camera.Get() == &before) continue;
    // With the asking camera at depth 0, a target camera at 2 is moved to -1, while one at -3
    // already draws earlier and keeps its depth.
    if (pair.camera->depth >= before.depth) pair.camera->depth = before.depth - 1;
  }
}

void CameraRenderTarget::Awake() {
  camera = Owner().Get<Camera>();
  id = NameToId(renderTargetName);
  ++instanceCount;
}

void CameraRenderTarget::OnDisable() {
  // Only device memory is given back here; the map entry stays until OnDestroy, so the id remains
  // registered while the component is disabled.
  if (auto texture = GetRenderTarget(id)) texture->ReleaseDeviceMemory();
}

void CameraRenderTarget::OnDestroy() {
  auto& targets = RenderTargets();
  if (auto it = targets.find(id); it != targets.end()) {
    if (camera) camera->targetTexture = nullptr;
    if (it->second.renderTexture) it->second.renderTexture->ReleaseDeviceMemory();
    targets.erase(it);
  }
  --instanceCount;
}

void CameraRenderTarget::LateUpdate() {
  if (refreshRequests <= 0) return;
  Refresh();
  --refreshRequests;
}

void CameraRenderTarget::Refresh() {
  if (!camera) camera = Owner().Get<Camera>();
  // The name may be set after the component was added.
  id = NameToId(renderTargetName);
  // A camera that already has a target keeps it, which makes repeated refreshes harmless.
  if (!camera || camera->targetTexture) return;
  auto& targets = RenderTargets();
  auto it = targets.find(id);
  if (it == targets.end()) return;
  camera->targetTexture = it->second.renderTexture;
  // Resize and RenderCameras reach the camera through this entry; without it they would skip the
  // target.
  it->second.camera = camera;
}

// A side of 100.25 pixels doubles to 200.5 and gives 200; one of 100.75 doubles to 201.5 and gives
// 202.
Vec2i FetchRenderTarget::TextureSize(Vec2 pixels) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return {static_cast<int>(std::nearbyint(pixels.x * 2)), static_cast<int>(std::nearbyint(pixels.y * 2))};
}

void FetchRenderTarget::OnEnable() {
  if (started) return;
  started = true;
  rawImage = Owner().Get<ui::RawImage>();
  rectTransform = Owner().Get<ui::Rect>();
  // Zero stands for "no name yet" and makes Update try again.
  id = renderTargetName.empty() ? 0 : CameraRenderTarget::NameToId(renderTargetName);
}

void FetchRenderTarget::Update() {
  // The name may be given after the component was added.
  if (id == 0 && !renderTargetName.empty()) id = CameraRenderTarget::NameToId(renderTargetName);
  if (!renderTarget && id != 0) {
    CreateRenderTarget();
    return;
  }
  if (!renderTarget) return;
  // The comparison is with the last size asked for, not with the previous frame, so slow drift
  // adds up: from 400, a width of 404 is still ignored and 405 asks for a new texture.
  Vec2i size = WantedSize();
  if (size.x <= 0 || size.y <= 0) return;
  // Only this image's own change of size counts: another image may share the texture at another size.
  if (std::abs(size.x - sizedFor.x) <= RESIZE_SLACK && std::abs(size.y - sizedFor.y) <= RESIZE_SLACK) return;
  // Stored before the call, so a resize that returns nothing is not repeated each frame while the
  // size stays the same.
  sizedFor = size;
  if (auto texture = CameraRenderTarget::Resize(id, size.x, size.y)) {
    renderTarget = texture;
    if (rawImage) rawImage->SetTexture(texture);
  }
}

Vec2i FetchRenderTarget::WantedSize() const {
  if (!rectTransform) return {0, 0};
  ui::Rectangle pixels;
  if (!canvas || canvas->Mode() == ui::RenderMode::Overlay) pixels = TransformExtension::ToPixels(*rectTransform);
  else pixels = TransformExtension::ToPixelsFromScreenSpace(*rectTransform, *canvas);
  return TextureSize(pixels.Size());
}

void FetchRenderTarget::CreateRenderTarget() {
  if (!rectTransform) return;
  auto texture = CameraRenderTarget::GetRenderTarget(id);
  Vec2i size = WantedSize();
  if (size.x <= 0 || size.y <= 0) return;  // no size yet: next frame
  if (!texture) texture = CameraRenderTarget::Create(id, size.x, size.y);
  renderTarget = texture;
  // An adopted texture may have another size. Recording this image's own size, say 400 against a
  // shared 800, keeps that difference from triggering a resize.
  sizedFor = size;
  if (rawImage) rawImage->SetTexture(texture);
}

void RenderTargetUpdateRequest::LateUpdate() {
  // Running after the other late updates means that cameras attached to their target in this same
  // frame are already ordered.
  if (auto camera = Owner().Get<Camera>()) CameraRenderTarget::RenderCameras(*camera);
}

}  // namespace dravik
