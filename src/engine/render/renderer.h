// The renderer: an engine system that draws each frame (or only when asked) with OpenGL ES 3.
// It draws the sun's shadow map, every enabled camera by depth (sky, opaque then transparent draws,
// culled by frustum, layer mask and per-layer distance), a post pass (exposure, grading, vignette),
// an optional blurred copy of the scene for canvas backgrounds, then the canvas overlay in screen
// pixels. Create it once the window's graphics context is current; the application host does.
#pragma once

#include <memory>

#include "engine/core/world.h"
#include "engine/render/canvas_batch.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace dravik {

// The fullscreen pass after the cameras. Exposure comes from RenderSettings.
struct PostSettings {
  bool enabled = true;
  float contrast = 1;    // 1 leaves it as it is
  float saturation = 1;  // 0 is grey
  Color tint = Color::White();
  float vignette = 0;  // darkening at the corners, 0..1
};

struct RenderStats {
  int drawCalls = 0;
  int culled = 0;  // renderers left out by the frustum, masks or distance
  int triangles = 0;
  int deviceErrors = 0;  // errors the graphics library reported while drawing (logged)
};

class Renderer final : public EngineSystem {
 public:
  Renderer();  // throws ShaderError when the built-in shaders can't be read or compiled
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  static Renderer& Get();
  static bool Exists();

  // The drawable size in pixels; the host sets it when the window changes.
  void SetViewportSize(Vec2i pixels);
  Vec2i ViewportSize() const;

  // Where the canvas overlay comes from (the canvas system); null draws none.
  void SetCanvasSource(const CanvasSource* source);

  // When off, Render() does nothing and frames are drawn only by Draw() (scripted play).
  void SetAutoDraw(bool on);
  void Render() override;
  // Draws a frame now into the frame buffer that Capture() reads and Present() shows.
  void Draw();
  // Copies the last drawn frame to the window's back buffer.
  void Present();
  uint64_t FramesDrawn() const;
  // The last drawn frame, bottom row first.
  Image Capture() const;

  PostSettings post;
  // A blurred, quarter-size copy of the scene under the canvas. Asking for it once keeps it updated
  // every frame from then on; ask each frame, as it is replaced when the window's size changes.
  std::shared_ptr<Texture> BlurredScene();

  // Draws source through the material (its "mainTex" is the source) over the whole target; null
  // target draws into the frame. The material's shader uses the fullscreen helpers of the prelude.
  void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<Texture>& target, const Material& material);

  const RenderStats& Stats() const;
  // Whether render targets of this format work on this device. Without support an R16 target falls
  // back to Rgba8 (its red channel holding the value at 8 bits).
  bool SupportsTarget(PixelFormat format) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl;
};

}  // namespace dravik
