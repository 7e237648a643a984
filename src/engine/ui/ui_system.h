// The canvas system: once a frame it turns touches into pointer events (before the components' steps),
// lays out the canvases, and builds the batches the renderer draws (in the late step): the overlay, and
// one batch for each canvas that stands in the scene. Hits go first to overlay canvases, by canvas order,
// then by reverse draw order, over raycast targets within their clip rectangles and groups; then to
// camera and world canvases, nearest first. A mouse that moves without a press hovers too.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/canvas_batch.h"
#include "engine/ui/canvas.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"

namespace dravik::ui {

struct Hit {
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
  Vec2 screen{0};
};

// A graphic as it is drawn now: its screen rectangle cut by the clips above it, its alpha (its
// colour's times its groups'), and whether a touch can reach it (a raycast target in a canvas that
// takes touches, under groups that let it).
struct ShownGraphic {
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
  Rectangle screen;
  float alpha = 1;
  bool hittable = false;
};

class UiSystem final : public EngineSystem, public CanvasSource {
 public:
  UiSystem();
  ~UiSystem() override;
  static UiSystem& Get();
  static bool Exists();

  // Pixels a finger must move before a press becomes a drag.
  float dragThreshold = 12;

  // The topmost hit under a screen point, and every hit, topmost first.
  std::optional<Hit> Raycast(Vec2 screen) const;
  std::vector<Hit> RaycastAll(Vec2 screen) const;
  // Whether this finger (0 is the mouse) is down over something on a canvas that takes touches.
  bool IsOverUi(int finger = 0) const;
  // What the screen shows, in draw order: enabled graphics not clipped away that can be seen or
  // touched (transparent touch areas included). Scripts and tests read the screen from these.
  std::vector<ShownGraphic> ShownGraphics() const;
  // Escape or the phone's back key, when no text field took it.
  Event<> onBack;
  // A text field that is being edited takes typed text and the back key.
  void SetFocus(Ref<Component> editing) { focus = editing; }
  Ref<Component> Focus() const { return focus; }

  void DispatchEvents() override;
  void LateStep() override;
  const CanvasBatch& OverlayBatch() const override { return batch; }
  const std::vector<CameraCanvas>& CameraCanvases() const override { return sceneBatches; }

 private:
  struct Finger {
    int finger = 0;
    Ref<Object> press;
    Ref<Object> drag;
    Ref<Object> hover;
    Vec2 pressPosition{0};
    Vec2 last{0};
    bool dragging = false;
    bool eligibleForClick = true;
  };
  struct DrawItem {
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    std::optional<Rectangle> clip;       // screen pixels
    std::optional<Rectangle> planeClip;  // world canvases: in the root canvas's plane
    float alpha = 1;
    bool hittable = true;
  };

  // The draw list and what it was made from. It is made again only when something it depends on has
  // changed: the tree's shape, a layout pass, the canvases, or a value read from a graphic, group, mask or
  // canvas on the way, so the hits of one frame, its events and its draw share one walk of the tree.
  struct Collected {
    std::vector<DrawItem> items;
    bool valid = false;
    uint64_t treeVersion = 0;
    uint64_t layoutPasses = 0;
    struct Root {
      Ref<Canvas> canvas;
      RenderMode mode;
      float scale;
      bool hittable;
      float alpha;
    };
    struct Node {
      Ref<Object> object;
      size_t components;
    };
    struct Switch {
      Ref<Component> component;
      bool enabled;
      bool flag;  // a canvas's override sorting
    };
    struct Group {
      Ref<CanvasGroup> group;
      float alpha;
      bool blocksRaycasts;
    };
    struct Mask {
      Ref<RectMask> mask;
      Ref<Canvas> canvas;
      Rectangle screen;
      std::optional<Rectangle> plane;
    };
    std::vector<Root> roots;
    std::vector<Node> nodes;
    std::vector<Switch> switches;
    std::vector<Group> groups;
    std::vector<Mask> masks;
  };

  const std::vector<DrawItem>& Collect() const;
  bool StillValid(const std::vector<Ref<Canvas>>& sorted) const;
  Collected::Root RootOf(const Ref<Canvas>& canvas) const;
  void Visit(Object& o, const Ref<Canvas>& canvas, std::optional<Rectangle> clip, std::optional<Rectangle> planeClip,
             float alpha, bool hittable, bool isRoot) const;
  void Build(const std::vector<DrawItem>& items);
  void HoverIdleMouse(Input& in);
  Finger& FingerState(int finger);
  void Hover(Finger& f, Ref<Object> now, PointerEvent& e);

  mutable Collected collected;
  CanvasBatch batch;
  std::vector<CameraCanvas> sceneBatches;
  std::vector<Finger> fingers;
  Finger idle;  // the mouse while no button is down
  Vec2 idleLast{0};
  bool idleTracking = false;
  Ref<Component> focus;
};

}  // namespace dravik::ui
