// The renderer: an engine system that draws each frame (or only when asked) with OpenGL ES 3.
// It draws the sun's shadow map, every enabled camera by depth (sky, opaque then transparent draws,
// culled by frustum, layer mask and per-layer distance, then the camera's render features), a post
// pass (exposure, grading, vignette, colour table),
// an optional blurred copy of the scene for canvas backgrounds, then the canvas overlay in screen
// pixels. Create it once the window's graphics context is current; the application host does.
#pragma once

#include <array>
#include <memory>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/render/canvas_batch.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace dravik {

// The fullscreen pass after the cameras. Exposure comes from RenderSettings.
struct PostSettings {
  bool enabled = true;
  float contrast = 1;    // 1 leaves it as it is
  float saturation = 1;  // 0 is grey
  Color tint = Color::White();
  float vignette = 0;  // darkening at the corners, 0..1
  // A colour table (see color_lut.h) mixed in by strength, after the rest; null uses the shader
  // globals "_ColorLut" at "_ColorLutOpacity" (0..1), a scene's grading, when they are set.
  std::shared_ptr<Texture> lut;
  float lutStrength = 1;
};

// What a cubemap capture saw: the average colour of each face, in the world directions +x, -x, +y,
// -y, +z, -z. Good for an ambient colour or a reflection tint at a point.
struct CubemapColors {
  std::array<Color, 6> faces{};
  Color Average() const;
  // The faces blended by how much each faces the direction.
  Color Toward(Vec3 direction) const;
};

struct CubemapOptions {
  int size = 64;              // pixels a face side
  int mipLevel = -1;          // the mip read back (each face's pixels averaged); -1: the smallest
  uint32_t cullingMask = Layers::ALL;
  float nearClip = 0.1f;
  float farClip = 500;
  bool sky = true;  // otherwise the background is clearColor
  Color clearColor = Color::Black();
  // A cubemap (Texture::Cubemap) that keeps the capture for shaders to sample; its size wins over size.
  std::shared_ptr<Texture> into;
};

// How a brush stamp meets what a paint target already holds. The stamp's value is the brush's
// coverage times its strength.
enum class StampBlend {
  Add,      // summed; 16-bit targets keep values above 1, 8-bit ones clamp
  Max,      // the larger of the two
  Replace,  // moved toward the strength by the coverage
};

// One brush stamp into a paint target (splat, mud or height maps).
struct BrushStamp {
  std::shared_ptr<Texture> brush;  // its coverage is red times alpha
  // In the target's 0..1 coordinates as it is sampled: (0, 0) is its first pixel row's left end.
  Vec2 center{0.5f};
  Vec2 size{0.1f};     // the brush rectangle, in fractions of the target's width and height
  float rotation = 0;  // degrees, anticlockwise
  float strength = 1;
  StampBlend blend = StampBlend::Add;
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

  // When off, Render() only frees the device copies of meshes and textures that died, and frames are
  // drawn only by Draw() (scripted play).
  void SetAutoDraw(bool on);
  void Render() override;
  // Draws a frame now into the frame buffer that Capture() reads and Present() shows.
  void Draw();
  // For a host that presents every frame it draws: the frame's last pass then draws into the window's
  // back buffer itself, rather than into a texture that Present() copies there, when nothing reads
  // the picture back (no blurred copy, no render feature on a camera drawing to the screen). Off at
  // first.
  void SetWindowOutput(bool on);
  // Copies the last drawn frame to the window's back buffer, unless it was drawn there.
  void Present();
  uint64_t FramesDrawn() const;
  // The last drawn frame, bottom row first. A frame already presented from the window is drawn
  // again to be read.
  Image Capture();

  PostSettings post;
  // A blurred, quarter-size copy of the scene under the canvas. Asking for it once keeps it updated
  // every frame for as long as the texture is held; ask each frame, as it is replaced when the
  // window's size changes.
  std::shared_ptr<Texture> BlurredScene();

  // Draws source through the material (its "mainTex" is the source) over the whole target; null
  // target draws into the frame. The material's shader uses the fullscreen helpers of the prelude.
  void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<Texture>& target, const Material& material);

  // Draws a mesh with a material for one frame: by the given camera only, or by every camera when
  // none is given. Call it each frame it should show (from an update); no shadows are cast.
  void DrawMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, const Mat4& pose,
                Ref<Camera> camera = {}, int submesh = 0);

  // Draws the scene from a point into the six faces of a cubemap (options.into, or one of its own) and
  // reads back one of its mips.
  // Needs a running world (it poses a hidden camera). Throws EngineError without one.
  CubemapColors RenderCubemap(Vec3 position, const CubemapOptions& options = {});
  // Whether a cubemap's faces hold its latest capture in this renderer's graphics context. One kept
  // from an earlier context (the window's context was lost and made again) holds nothing and reads as
  // empty until it is captured again.
  bool HoldsCapture(const Texture& cubemap) const;

  void BeginFrame() override;  // forgets the last frame's DrawMesh requests
  const RenderStats& Stats() const;
  // Meshes that hold a vertex array and buffers on the device; destroyed ones count until the next frame.
  size_t DeviceMeshCount() const;
  // Whether render targets of this format work on this device. Without support an R16 target falls
  // back to Rgba8 (its red channel holding the value at 8 bits).
  bool SupportsTarget(PixelFormat format) const;

  // Whether brushes can be stamped: it takes 16-bit single-channel targets that blend. Without them
  // painted features keep their fallback (no trails) rather than paint at 8 bits.
  bool SupportsStamps() const;
  // Draws a brush into a render target at once, over what it holds (the renderer's context is
  // current while it exists, as for Blit). A fresh target holds nothing defined: clear it first by a
  // blit. False, drawing nothing, when stamps are unsupported, the target is not a render target or
  // the stamp has no brush.
  bool Stamp(const std::shared_ptr<Texture>& target, const BrushStamp& stamp);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl;
};

}  // namespace dravik
