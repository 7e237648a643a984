// Things a canvas draws. A graphic builds a mesh in its node's local space (canvas units, the pivot at the
// origin), which the canvas places on screen and batches. Images draw sprites (plain, nine-sliced or
// filled), raw images draw any texture, render targets and video frames included, and blurred images
// show the scene behind a dialog out of focus. Mesh modifiers on the same object may bend the mesh
// (a slant, a wave) after it is built.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/render/canvas_batch.h"
#include "engine/render/texture.h"
#include "engine/ui/rect.h"

namespace dravik {
class VideoPlayer;
}

namespace dravik::ui {

struct UiVertex {
  Vec2 position;  // local canvas units
  Vec2 uv;
  Color color;
};

// Triangles in runs that share a texture and a material.
struct UiMesh {
  struct Run {
    std::shared_ptr<const Texture> texture;
    CanvasMaterial material = CanvasMaterial::Normal;
    Color chromaKey = Color::Clear();  // Video only
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Run> runs;

  void Clear();
  // Later triangles use this texture and material.
  void Use(std::shared_ptr<const Texture> texture, CanvasMaterial material, Color chromaKey = Color::Clear());
  void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
  // A triangle over three new vertices.
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
};

// Changes a graphic's mesh after it has been built; add one as a component next to the graphic.
class MeshModifier {
 public:
  virtual ~MeshModifier() = default;
  virtual void ModifyMesh(UiMesh& mesh, const Rectangle& rect) = 0;
};

// Slants a mesh: each vertex moves right by `shift` canvas units per unit of height above the middle.
class Slant : public Component, public MeshModifier {
 public:
  explicit Slant(float shift = 0.2f) : shift(shift) {}
  float shift;
  void ModifyMesh(UiMesh& mesh, const Rectangle& rect) override;
};

class Graphic : public Component {
 public:
  Color GetColor() const { return color; }
  void SetColor(Color c);
  float Alpha() const { return color.a; }
  void SetAlpha(float a) { SetColor(color.WithAlpha(a)); }
  CanvasMaterial Material() const { return material; }
  void SetMaterial(CanvasMaterial m);

  // Takes touches. Transparent graphics do too; decoration should turn this off.
  bool RaycastTarget() const { return raycastTarget; }
  void SetRaycastTarget(bool value) { raycastTarget = value; }
  // Whether a point in local units hits it (inside the rectangle by default).
  virtual bool HitTest(Vec2 local) const;

  // The mesh for the current rectangle, modifiers applied. Built on each call: the canvas asks once a frame.
  const UiMesh& Mesh();

  Rect& GetRect() const;

  void Awake() override;

 protected:
  // Builds the mesh for the rectangle; modifiers run after it.
  virtual void Populate(UiMesh& mesh, const Rectangle& rect) = 0;
  // Called before the mesh is read each frame; text lays itself out here.
  virtual void Refresh() {}

  Color color = Color::White();
  CanvasMaterial material = CanvasMaterial::Normal;
  bool raycastTarget = true;

 private:
  UiMesh mesh;
};

// A region of a texture, with nine-slice borders. A sprite without a texture draws a plain colour.
struct Sprite {
  std::shared_ptr<const Texture> texture;
  Vec2 pixelMin{0};  // the region in texture pixels; all zero means the whole texture
  Vec2 pixelMax{0};
  Vec4 border{0};  // left, bottom, right, top, in texture pixels
  float pixelsPerUnit = 1;

  Vec2 PixelSize() const;
  Vec2 UvMin() const;
  Vec2 UvMax() const;
  bool operator==(const Sprite&) const = default;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial };
// Where a fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial 0 bottom,
// 1 left, 2 top, 3 right.
using FillOrigin = int;

class Image : public Graphic {
 public:
  const Sprite& GetSprite() const { return overrideSprite ? *overrideSprite : sprite; }
  void SetSprite(Sprite s);
  // Shown in place of the sprite until cleared.
  void SetOverrideSprite(std::optional<Sprite> s);
  ImageType Type() const { return type; }
  void SetType(ImageType t);
  bool PreserveAspect() const { return preserveAspect; }
  void SetPreserveAspect(bool v);
  void SetFillCenter(bool v);
  // Scales nine-slice borders (2 makes the corners twice as large).
  void SetBorderScale(float s);

  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float v);
  FillMethod GetFillMethod() const { return fillMethod; }
  void SetFill(FillMethod method, FillOrigin origin = 0, bool clockwise = true);

 protected:
  void Populate(UiMesh& mesh, const Rectangle& rect) override;

 private:
  void Simple(UiMesh& mesh, Rectangle rect) const;
  void Sliced(UiMesh& mesh, const Rectangle& rect) const;
  void Filled(UiMesh& mesh, const Rectangle& rect) const;

  Sprite sprite;
  std::optional<Sprite> overrideSprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  float borderScale = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;
};

// Any texture: a decoded picture, a render target or a video frame.
class RawImage : public Graphic {
 public:
  const std::shared_ptr<const Texture>& GetTexture() const { return texture; }
  void SetTexture(std::shared_ptr<const Texture> t);
  // The part of the texture shown: x, y, width, height in 0..1.
  void SetUvRect(Vec4 r);
  // Shows a player's current frame with the Video material and the player's chroma key, asked anew
  // each frame (the texture appears when the film first plays). None goes back to SetTexture's texture.
  void ShowVideo(Ref<VideoPlayer> player);
  const Ref<VideoPlayer>& Video() const { return video; }

 protected:
  void Populate(UiMesh& mesh, const Rectangle& rect) override;

 private:
  std::shared_ptr<const Texture> texture;
  Ref<VideoPlayer> video;
  Vec4 uvRect{0, 0, 1, 1};
};

// The scene behind it, blurred, as a frosted backdrop for dialogs: each frame it shows the renderer's
// blurred copy of the scene (a new texture after every resize) at the screen place it covers, tinted
// by its colour. Without a renderer, or on a world canvas, it draws its plain colour.
class BlurredImage : public Graphic {
 public:
  BlurredImage() { raycastTarget = false; }
  // The texture of the last frame's mesh, null when it drew a plain colour.
  const std::shared_ptr<const Texture>& ShownTexture() const { return shown; }

 protected:
  void Populate(UiMesh& mesh, const Rectangle& rect) override;
  void Refresh() override;

 private:
  std::shared_ptr<const Texture> shown;
};

}  // namespace dravik::ui
