// Canvases, the roots of what the interface draws, and the components that act on whole subtrees:
// groups (alpha, interactable, blocking hits), rectangular clipping and the raycaster that lets a
// canvas be touched. A root overlay canvas covers the screen: its world space is screen pixels and its
// scaler maps canvas units to pixels. A nested canvas with override sorting is drawn and hit in one
// global order with the roots; any other nested canvas is drawn with its parent. A camera canvas is laid
// out and touched like an overlay but drawn by its camera at a plane distance, so the scene can hide it;
// a world canvas is a flat node in the 3D scene, drawn by the cameras that see its layer and touched
// along the rays of its event camera.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect.h"

namespace dravik::ui {

void UpdateRootCanvases();

enum class RenderMode {
  Overlay,  // over everything, in screen pixels
  Camera,   // laid out and touched like an overlay; drawn by worldCamera at planeDistance (an overlay without one)
  World,    // a node in the 3D world, in its object's transform; drawn by the cameras, touched by camera rays
};

enum class ScaleMode {
  ConstantPixelSize,   // one canvas unit is scaleFactor pixels
  MatchWidthOrHeight,  // the reference width, height or a blend of the two fills the screen
  Expand,              // the whole reference resolution fits on screen; the canvas grows along one side
};

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::Overlay;
  bool overrideSorting = false;  // nested canvases only: take a place of its own in the global order
  int sortingOrder = 0;
  // Camera canvases: the camera that draws it and how far in front (metres). World canvases: the camera
  // whose rays touch it (none: the main camera).
  Ref<Camera> worldCamera;
  float planeDistance = 10;

  // The scaler, used by root canvases. The reference resolution is portrait; in landscape it is swapped.
  ScaleMode scaleMode = ScaleMode::Expand;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;  // 0 width, 1 height
  float scaleFactor = 1;         // ConstantPixelSize

  // No canvas above it.
  bool IsRoot() const;
  // Drawn in a place of its own in the global order: a root, or a nested canvas with override sorting.
  bool IsSortingRoot() const;
  // The root canvas above it (itself if it is one), whose render mode counts for the whole tree.
  Ref<Canvas> RootCanvas() const;
  RenderMode Mode() const { return RootCanvas()->renderMode; }
  // The camera that draws a camera canvas or touches a world canvas; none for overlays.
  Ref<Camera> EventCamera() const;
  // The canvas that decides this one's order (itself if it is a sorting root).
  Ref<Canvas> SortingCanvas() const;
  int EffectiveOrder() const;
  // Pixels per canvas unit, as the scaler last set it.
  float ScaleFactor() const;
  // Whether it draws: enabled, active, and no disabled canvas above it.
  bool IsShown() const;
  uint64_t Sequence() const { return sequence; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend void UpdateRootCanvases();
  float appliedScale = 1;
  uint64_t sequence = 0;
};

// Alpha, interactivity and hit-blocking for a subtree, each multiplied or combined with the groups
// above, nested canvases included. Alpha 0 alone still takes hits.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// The product of the enabled groups' alphas from this object up.
float GroupAlpha(const Object& object);
bool GroupsInteractable(const Object& object);
bool GroupsBlockRaycasts(const Object& object);

// Its presence on a sorting root lets touches reach that canvas's graphics; without one, a canvas only
// draws. Add and remove it at any time, even inside a click.
class Raycaster : public Component {};

// Clips what its descendants draw, and where they can be hit, to its own rectangle (plus padding).
class RectMask : public Component {
 public:
  Padding padding;
};

// The canvases that are enabled and active, in the order they were enabled.
std::vector<Ref<Canvas>> ActiveCanvases();
// The sorting roots that draw, in global draw order: by sorting order, then tree order.
std::vector<Ref<Canvas>> SortedCanvases();
// Sizes the root overlay canvases to the screen; the canvas system and the layout call it.
void UpdateRootCanvases();
// Screen size in pixels: the window's, else the portrait reference.
Vec2 ScreenSize();
// Pixels per canvas unit of an expanding canvas of this reference resolution (portrait; swapped on a
// landscape screen): the whole reference fits on the screen.
float ExpandScale(Vec2 screen, Vec2 reference);

}  // namespace dravik::ui
