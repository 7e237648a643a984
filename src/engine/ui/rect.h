// The rectangle of a canvas node: where it sits in its parent's rectangle (anchors, pivot, anchored
// position, size delta) on top of the object's own transform (local position with z, rotation, scale).
// Canvas units; y up. The anchored position and the object's local position are two views of one value:
// set either and read both. "Screen" means window pixels: on an overlay or camera canvas, world space is
// screen pixels; on a world canvas, screen points reach the node along its event camera's rays.
#pragma once

#include <array>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace dravik::ui {

// An axis-aligned rectangle.
struct Rectangle {
  Vec2 min{0};
  Vec2 max{0};

  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  Rectangle Intersect(const Rectangle& o) const {
    Rectangle r{glm::max(min, o.min), glm::min(max, o.max)};
    r.max = glm::max(r.max, r.min);
    return r;
  }
};

enum class Edge { Left, Right, Bottom, Top };

class Rect : public Component {
 public:
  Vec2 AnchorMin() const { return anchorMin; }
  Vec2 AnchorMax() const { return anchorMax; }
  Vec2 Pivot() const { return pivot; }
  Vec2 SizeDelta() const { return sizeDelta; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);

  // The pivot's offset from the anchors' reference point, in the parent's units.
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 v);
  // The same point as the object's local position, z included.
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 v);
  // Edges as offsets from the anchors (bottom-left and top-right).
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  void SetOffsets(Vec2 min, Vec2 max);

  // The rectangle in its own space: the pivot is the origin.
  Rectangle LocalRect() const;
  Vec2 Size() const { return LocalRect().Size(); }
  // Sets the size along one axis (0 x, 1 y), keeping the anchors.
  void SetSize(int axis, float size);
  void SetSize(Vec2 size);
  // Anchors to one parent edge and places the node inset from it with the given size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Stretches over the whole parent.
  void Fill();

  // World corners: bottom-left, top-left, top-right, bottom-right. On an overlay canvas, world is screen pixels.
  std::array<Vec3, 4> WorldCorners() const;
  // The bounding box of the world corners, in screen pixels for an overlay canvas.
  Rectangle ScreenRect() const;
  Vec3 AccumulatedScale() const;
  // The local point under a screen point; none when the node is turned edge-on.
  std::optional<Vec2> ScreenToLocal(Vec2 screen) const;
  bool ContainsScreenPoint(Vec2 screen) const;
  Vec2 LocalToScreen(Vec2 local) const;

  // Brings the object's transform up to date with the anchors (the canvas does this each frame).
  void Sync() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnChildrenChanged() override;
  void OnParentChanged() override;

  // Whether the last layout pass read this node's content size (its parent has a group, or it has a
  // fitter). Until a pass has seen the node, it is taken as read.
  bool ContentSizeRead() const { return contentSizeRead; }

 private:
  friend class LayoutEngine;
  Rectangle ParentRect() const;
  Vec2 AnchorReference(const Rectangle& parent) const;
  void Adopt() const;

  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 sizeDelta{100};
  mutable Vec2 anchored{0};
  mutable Vec3 written{0};  // the local position this rect last gave its object
  mutable bool wroteOnce = false;

  // Filled by the layout pass, per axis.
  float layoutMin[2] = {0, 0};
  float layoutPreferred[2] = {0, 0};
  float layoutFlexible[2] = {0, 0};
  bool contentSizeRead = true;
};

// The Rect of an object's parent, if it has one.
Ref<Rect> ParentRectOf(const Object& object);
// The event camera of the world canvas an object is drawn on; none on overlay and camera canvases.
Ref<Camera> WorldCanvasCamera(const Object& object);
// Where a ray meets the plane z = 0 of a local space, in local units, if it does in front of its
// origin; distance gets how far along the ray (world units).
std::optional<Vec2> RayToLocal(const Mat4& localToWorld, const Ray& ray, float* distance);

}  // namespace dravik::ui
