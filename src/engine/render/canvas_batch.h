// What the canvas hands the renderer each frame: textured, tinted triangles in screen pixels
// (origin bottom-left, y up), grouped into commands that share a texture, a material and a clip
// rectangle. Commands are drawn in order. Canvases that stand in the 3D scene come as separate
// batches in their own plane, which the cameras draw inside their passes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/texture.h"

namespace dravik {

struct CanvasVertex {
  Vec2 position;  // screen pixels, y up
  Vec2 uv;
  uint32_t color;  // RGBA8, r in the lowest byte
};

enum class CanvasMaterial {
  Normal,     // texture times vertex colour, alpha blended
  Greyscale,  // as Normal, then desaturated
  Additive,   // added to what lies below
  Text,       // single-channel coverage texture times vertex colour
  Blurred,    // the texture is a blurred copy of the scene behind the canvas
  Video,      // a video frame, with an optional chroma key
};

struct CanvasCommand {
  std::shared_ptr<const Texture> texture;  // null draws a plain colour
  CanvasMaterial material = CanvasMaterial::Normal;
  bool clipped = false;
  Vec2 clipMin{0};  // screen pixels
  Vec2 clipMax{0};
  Color chromaKey = Color::Clear();  // Video only; alpha 0 means no key
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct CanvasBatch {
  std::vector<CanvasVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<CanvasCommand> commands;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

class Camera;

// A canvas drawn in a camera's pass, depth-tested against the scene: a world-space canvas, or a
// canvas placed in front of one camera. Positions and clip rectangles are in the canvas's plane.
struct CameraCanvas {
  Ref<Camera> camera;  // drawn only by this camera; none: by every camera whose culling mask has `layer`
  int layer = 0;
  Mat4 toWorld{1};  // plane point (x, y, 0) to world
  CanvasBatch batch;
};

// Hands the renderer the finished canvases of the frame; the canvas system provides it.
class CanvasSource {
 public:
  virtual ~CanvasSource() = default;
  // The frame's overlay canvases in draw order, built during the late step.
  virtual const CanvasBatch& OverlayBatch() const = 0;
  // The frame's canvases in the scene, in draw order (far to near), built during the late step.
  virtual const std::vector<CameraCanvas>& CameraCanvases() const {
    static const std::vector<CameraCanvas> EMPTY;
    return EMPTY;
  }
};

}  // namespace dravik
