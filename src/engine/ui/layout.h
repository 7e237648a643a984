// Automatic layout: rows, columns and grids that size and place their children, size hints per node,
// and fitters that size a node to its content or to an aspect ratio. Layout is lazy: any change that
// can move a size marks it dirty, and the canvas system lays out once a frame, in its late step, before
// drawing. RebuildNow lays out a subtree at once for code that must read sizes in the same frame.
// Inactive, destroyed and ignore-layout children take no part.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/rect.h"

namespace dravik::ui {

// Marks the layout of every canvas as needing a pass.
void MarkLayoutDirty();
bool LayoutDirty();
// Lays out the subtree under this rect now.
void RebuildNow(Ref<Rect> rect);
// Lays out every dirty canvas now; readers that need this frame's sizes call it.
void EnsureLayout();
// Counts layout passes (EnsureLayout with work to do, RebuildNow); a pass may move any node.
uint64_t LayoutPasses();
// Counts changes to the shape of the canvas tree: nodes enabled, disabled, moved to another parent or
// reordered. Together with the layout passes it tells the canvas system when its draw list is stale.
void MarkCanvasTreeChanged();
uint64_t CanvasTreeVersion();

// The sizes a node offers to its layout parent, per axis (0 x, 1 y).
struct LayoutSizes {
  float min = 0;
  float preferred = 0;
  float flexible = 0;
};
// What the last layout pass found for a node. The content's own size (a text's) counts only where the
// node's parent has a layout group or the node a content size fitter, as nothing else reads it.
LayoutSizes LayoutSizesOf(const Rect& rect, int axis);

// A component that reports a size of its own (text does). Values below 0 say nothing.
class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  // width is the node's width when asked for the height (axis 1).
  virtual LayoutSizes SizesFor(int axis, float width) const = 0;
};

// Size hints that replace what the node's content would report. Values below 0 are unset.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;  // the parent's group leaves this node where it is
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;

  // Setting through these marks the layout dirty; after changing the fields directly, call Changed().
  void SetPreferred(float width, float height);
  void SetMin(float width, float height);
  void SetFlexible(float width, float height);
  void SetIgnoreLayout(bool value);
  void Changed() { MarkLayoutDirty(); }

  void OnEnable() override { MarkLayoutDirty(); }
  void OnDisable() override { MarkLayoutDirty(); }
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  static Padding All(float v) { return {v, v, v, v}; }
  static Padding Sides(float horizontal, float vertical) { return {horizontal, horizontal, vertical, vertical}; }
};

// Where children sit inside the space a group gives them.
enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// 0 left or top, 0.5 middle, 1 right or bottom.
Vec2 AlignFraction(Align align);

class LayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0;
  Align childAlignment = Align::TopLeft;

  void OnEnable() override { MarkLayoutDirty(); }
  void OnDisable() override { MarkLayoutDirty(); }
  void OnChildrenChanged() override { MarkLayoutDirty(); }

  // The children the group places, in sibling order.
  std::vector<Ref<Rect>> LaidOutChildren() const;
  // Used by the layout pass.
  virtual LayoutSizes Compute(int axis) const = 0;
  virtual void Place(int axis) = 0;

 protected:
  Rect& Self() const;
};

// Children in a row (left to right) or a column (top to bottom).
class LinearLayout : public LayoutGroup {
 public:
  explicit LinearLayout(bool vertical) : vertical(vertical) {}
  bool controlWidth = true;   // set the children's widths
  bool controlHeight = true;  // set the children's heights
  bool expandWidth = false;   // give spare width to children that are not flexible too
  bool expandHeight = false;

  bool IsVertical() const { return vertical; }
  LayoutSizes Compute(int axis) const override;
  void Place(int axis) override;

 private:
  bool Controls(int axis) const { return axis == 0 ? controlWidth : controlHeight; }
  bool Expands(int axis) const { return axis == 0 ? expandWidth : expandHeight; }
  LayoutSizes ChildSizes(const Rect& child, int axis) const;
  bool vertical;
};

class HorizontalLayout : public LinearLayout {
 public:
  HorizontalLayout() : LinearLayout(false) {}
};

class VerticalLayout : public LinearLayout {
 public:
  VerticalLayout() : LinearLayout(true) {}
};

// Children in cells of one size, filled row by row from the top left.
class GridLayout : public LayoutGroup {
 public:
  Vec2 cellSize{200, 200};
  Vec2 cellSpacing{0};
  int columns = 0;  // a fixed column count; 0 fits as many as the width allows

  int ColumnCount() const;
  LayoutSizes Compute(int axis) const override;
  void Place(int axis) override;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own node to what its content asks for.
class ContentSizeFitter : public Component {
 public:
  FitMode horizontal = FitMode::Unconstrained;
  FitMode vertical = FitMode::Unconstrained;
  void OnEnable() override { MarkLayoutDirty(); }
  void OnDisable() override { MarkLayoutDirty(); }
};

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

// Keeps its own node at a width-to-height ratio.
class AspectRatioFitter : public Component {
 public:
  AspectMode mode = AspectMode::None;
  float aspectRatio = 1;  // width / height
  void OnEnable() override { MarkLayoutDirty(); }
  void OnDisable() override { MarkLayoutDirty(); }
};

}  // namespace dravik::ui
