/*
 * Computes and applies automatic layout for trees of rectangles. A rebuild handles widths
 * completely before heights, and for each axis goes up the tree gathering minimum, preferred and
 * flexible sizes, then down it applying fitters and letting groups place their children. Groups
 * therefore read sizes their children have just stored, and place them inside a size their own
 * parent has already settled. EnsureLayout does this for the root canvases when the shared dirty
 * flag is set, while RebuildNow does it for one rectangle at once.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"

namespace dravik::ui {
namespace {
// Starts set, so the first EnsureLayout always lays out.
bool dirty = true;
int building = 0;  // layout passes under way: their own size changes mark nothing

float PaddingOn(const Padding& p, int axis) { return axis == 0 ? p.left + p.right : p.top + p.bottom; }
float PaddingStart(const Padding& p, int axis) { return axis == 0 ? p.left : p.top; }

// Places a child along one axis, measured from the left or the top edge.
void PlaceChild(Rect& child, int axis, float fromStart, float size) {
  // Vertical positions count down from the top edge, so the first child of a column is the highest
  // although y points up.
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? Edge::Left : Edge::Top, fromStart, size);
}

// The first active and enabled component of type T among a node's components.
template <class T>
T* Live(const std::vector<Ref<Component>>& components) {
  for (auto& c : components)
    if (auto* t = dynamic_cast<T*>(c.Get()); t && c->IsActiveAndEnabled()) return t;
  return nullptr;
}
template <class T>
T* Live(const Object& o) {
  // Most nodes have no such component or one, which is live: no list is built for them.
  Ref<T> first = o.Get<T>();
  if (!first) return nullptr;
  if (first->IsActiveAndEnabled()) return first.Get();
  return Live<T>(o.GetAll<Component>());
}

// Visits the children that take part in layout, by index, without copying the child list.
template <class F>
void ForEachActiveRect(const Object& o, F&& f) {
  // The count is read again at each step, so a child list that shrinks during the visit is not
  // indexed past its end.
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    Ref<Object> child = o.Child(i);
    if (!child || !child->ActiveInHierarchy()) continue;
    if (auto cr = child->Get<Rect>()) f(*cr);
  }
}
}  // namespace

void MarkLayoutDirty() {
  if (building == 0) dirty = true;
}
bool LayoutDirty() { return dirty; }

Vec2 AlignFraction(Align a) {
  // Relies on the enum listing three columns row by row from the top left: value 5 is column 2,
  // row 1, giving {1, 0.5}. The fractions later multiply the free space before a child.
  int i = static_cast<int>(a);
  int column = i % 3, row = i / 3;
  return {static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
}

class LayoutEngine {
 public:
  static void Rebuild(Rect& root) {
    ++building;
    // Heights can depend on widths, as with wrapped text, so the width has to be final before the
    // vertical pass measures anything.
    for (int axis = 0; axis < 2; ++axis) {
      Calc(root, axis, true);
      Set(root, axis);
    }
    --building;
  }

  static LayoutSizes Sizes(const Rect& r, int axis) {
    return {r.layoutMin[axis], r.layoutPreferred[axis], r.layoutFlexible[axis]};
  }

 private:
  // read: the node's sizes are used, by its parent's group or its own fitter. Content (text) is
  // measured only then, so a text that changes every frame outside any layout costs no measuring.
  static void Calc(Rect& r, int axis, bool read) {
    Object& o = r.Owner();
    const std::vector<Ref<Component>> components = o.GetAll<Component>();
    auto* group = Live<LayoutGroup>(components);
    // Children come first because the group's Compute below reads the sizes they store.
    ForEachActiveRect(o, [&](Rect& child) { Calc(child, axis, group != nullptr); });
    read = read || Live<ContentSizeFitter>(components);
    r.contentSizeRead = read;
    LayoutSizes s;
    if (group) s = group->Compute(axis);
    for (auto& c : components) {
      if (!read) break;
      auto* source = dynamic_cast<LayoutSource*>(c.Get());
      if (!source || !c->IsActiveAndEnabled()) continue;
      // In the horizontal pass this is still the width from before the pass; in the vertical pass
      // it is the new one.
      LayoutSizes t = source->SizesFor(axis, r.Size().x);
      s.min = std::max(s.min, t.min);
      s.preferred = std::max(s.preferred, t.preferred);
      s.flexible = std::max(s.flexible, t.flexible);
    }
    if (auto* e = Live<LayoutElement>(components)) {
      float min = axis == 0 ? e->minWidth : e->minHeight;
      float pref = axis == 0 ? e->preferredWidth : e->preferredHeight;
      float flex = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
      // A value of zero or more replaces the measured one, even downwards; a negative one leaves
      // it alone. A preferred width of 50 overrides a text's 80.
      if (min >= 0) s.min = min;
      if (pref >= 0) s.preferred = pref;
      if (flex >= 0) s.flexible = flex;
    }
    // The minimum wins over a smaller preferred size: minimum 60 with preferred 50 gives 60.
    s.preferred = std::max(s.preferred, s.min);
    r.layoutMin[axis] = s.min;
    r.layoutPreferred[axis] = s.preferred;
    r.layoutFlexible[axis] = s.flexible;
  }

  static void Set(Rect& r, int axis) {
    Object& o = r.Owner();
    const std::vector<Ref<Component>> components = o.GetAll<Component>();
    // Fitters go before the group, whose Place reads the node's own size to share it out.
    if (auto* fit = Live<ContentSizeFitter>(components)) {
      FitMode mode = axis == 0 ? fit->horizontal : fit->vertical;
      if (mode == FitMode::MinSize) r.SetSize(axis, r.layoutMin[axis]);
      if (mode == FitMode::PreferredSize) r.SetSize(axis, r.layoutPreferred[axis]);
    }
    if (auto* fit = Live<AspectRatioFitter>(components)) Aspect(r, *fit, axis);
    if (auto* group = Live<LayoutGroup>(components)) group->Place(axis);
    // Children follow once the group has placed them, so a child's own fitter has the last word on
    // its size.
    ForEachActiveRect(o, [&](Rect& child) { Set(child, axis); });
  }

  static void Aspect(Rect& r, const AspectRatioFitter& fit, int axis) {
    float ratio = std::max(fit.aspectRatio, 0.001f);
    Vec2 size = r.Size();
    switch (fit.mode) {
      case AspectMode::None: break;
      case AspectMode::WidthControlsHeight:
        // Acts in the vertical pass only, when the width is already settled.
        if (axis == 1) r.SetSize(1, size.x / ratio);
        break;
      case AspectMode::HeightControlsWidth:
        // The height read here is the one from before this rebuild's vertical pass, since widths
        // are set first.
        if (axis == 0) r.SetSize(0, size.y * ratio);
        break;
      case AspectMode::FitInParent:
      case AspectMode::EnvelopeParent: {
        // Both dimensions are set in the horizontal pass, from the parent's size as it stands
        // then.
        if (axis != 0) break;
        auto parent = ParentRectOf(r.Owner());
        if (!parent) break;
        Vec2 ps = parent->Size();
        Vec2 want{ps.y * ratio, ps.y};
        bool wider = want.x > ps.x;
        // Starts from the parent's full height and switches to its full width if that suits the
        // mode. For a 100x100 parent and ratio 2, the start is 200x100: fitting turns it into
        // 100x50, enveloping keeps it. At ratio 0.5 the start is 50x100: fitting keeps it,
        // enveloping makes 100x200.
        if ((fit.mode == AspectMode::FitInParent) == wider) want = {ps.x, ps.x / ratio};
        r.SetAnchors(Vec2(0.5f), Vec2(0.5f));
        r.SetSizeDelta(want);
        r.SetAnchoredPosition(Vec2(0));
        break;
      }
    }
  }
};

LayoutSizes LayoutSizesOf(const Rect& rect, int axis) { return LayoutEngine::Sizes(rect, axis); }

namespace {
uint64_t layoutPasses = 0;
uint64_t treeVersion = 0;
}  // namespace

uint64_t LayoutPasses() { return layoutPasses; }
void MarkCanvasTreeChanged() { ++treeVersion; }
uint64_t CanvasTreeVersion() { return treeVersion; }

void RebuildNow(Ref<Rect> rect) {
  if (!rect) return;
  UpdateRootCanvases();
  // The dirty flag stays as it was, so a pending full layout still happens in the next
  // EnsureLayout.
  ++layoutPasses;
  LayoutEngine::Rebuild(*rect);
}

void EnsureLayout() {
  // Comes before the flag is tested, so a mark made while the canvases update is honoured in the
  // same call.
  UpdateRootCanvases();
  if (!dirty) return;
  dirty = false;
  ++layoutPasses;
  for (auto& canvas : ActiveCanvases()) {
    // Only roots start a rebuild; canvases nested below are reached by the walk down through child
    // rectangles.
    if (!canvas->IsRoot()) continue;
    if (auto rect = canvas->Get<Rect>()) LayoutEngine::Rebuild(*rect);
  }
}

// ---- LayoutElement ----

void LayoutElement::SetPreferred(float width, float height) {
  preferredWidth = width;
  preferredHeight = height;
  Changed();
}
void LayoutElement::SetMin(float width, float height) {
  minWidth = width;
  minHeight = height;
  Changed();
}
void LayoutElement::SetFlexible(float width, float height) {
  flexibleWidth = width;
  flexibleHeight = height;
  Changed();
}
void LayoutElement::SetIgnoreLayout(bool value) {
  ignoreLayout = value;
  Changed();
}

// ---- Groups ----

Rect& LayoutGroup::Self() const { return *Owner().Get<Rect>(); }

// Compute and Place both take their children from here, so sizes and positions cover the same set.
// A child that ignores layout is left out of the group's arithmetic, but the engine still visits
// it and its subtree.
std::vector<Ref<Rect>> LayoutGroup::LaidOutChildren() const {
  std::vector<Ref<Rect>> out;
  for (auto& child : Owner().Children()) {
    if (!child->ActiveInHierarchy()) continue;
    auto r = child->Get<Rect>();
    if (!r) continue;
    if (auto* e = Live<LayoutElement>(*child); e && e->ignoreLayout) continue;
    out.push_back(r);
  }
  return out;
}

LayoutSizes LinearLayout::ChildSizes(const Rect& child, int axis) const {
  LayoutSizes s = LayoutSizesOf(child, axis);
  // A child whose size the group does not control counts with its present size as a fixed one.
  // Expansion may still widen its slot, not the child.
  if (!Controls(axis)) {
    s.min = s.preferred = child.Size()[axis];
    s.flexible = 0;
  }
  if (Expands(axis)) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

LayoutSizes LinearLayout::Compute(int axis) const {
  // True on the axis the children are lined up on: y for a vertical layout, x for a horizontal
  // one.
  bool along = (axis == 1) == vertical;
  float pad = PaddingOn(padding, axis);
  auto children = LaidOutChildren();
  LayoutSizes total{pad, pad, 0};
  for (auto& c : children) {
    LayoutSizes s = ChildSizes(*c, axis);
    if (along) {
      total.min += s.min;
      total.preferred += s.preferred;
      total.flexible += s.flexible;
    } else {
      // Across the line the largest child decides, with padding added to each candidate because
      // the total already starts at the padding.
      total.min = std::max(total.min, s.min + pad);
      total.preferred = std::max(total.preferred, s.preferred + pad);
      total.flexible = std::max(total.flexible, s.flexible);
    }
  }
  if (along && !children.empty()) {
    // Three children of 30 with spacing 5 and padding 10 at both ends need 20 + 90 + 10 = 120.
    float gaps = spacing * static_cast<float>(children.size() - 1);
    total.min += gaps;
    total.preferred += gaps;
  }
  total.preferred = std::max(total.preferred, total.min);
  return total;
}

void LinearLayout::Place(int axis) {
  bool along = (axis == 1) == vertical;
  auto children = LaidOutChildren();
  if (children.empty()) return;
  float size = Self().Size()[axis];
  float start = PaddingStart(padding, axis);
  float fraction = AlignFraction(childAlignment)[axis];
  if (!along) {
    float avail = size - PaddingOn(padding, axis);
    for (auto& c : children) {
      LayoutSizes s = ChildSizes(*c, axis);
      // With 100 available, minimum 20 and preferred 60, the child gets 60, or 100 if it is
      // flexible. With only 10 available it keeps its minimum of 20 and overflows. The inner max
      // keeps the clamp's upper bound from falling below its lower one.
      float childSize = Controls(axis) ? std::clamp(avail, s.min, std::max(s.min, s.flexible > 0 ? avail : s.preferred))
                                       : c->Size()[axis];
      PlaceChild(*c, axis, start + (avail - childSize) * fraction, childSize);
    }
    return;
  }
  float avail = size - PaddingOn(padding, axis) - spacing * static_cast<float>(children.size() - 1);
  std::vector<LayoutSizes> sizes;
  LayoutSizes total;
  for (auto& c : children) {
    sizes.push_back(ChildSizes(*c, axis));
    total.min += sizes.back().min;
    total.preferred += sizes.back().preferred;
    total.flexible += sizes.back().flexible;
  }
  // Between the minimum and the preferred sizes, every child grows by the same share; what is left
  // beyond the preferred sizes goes to the flexible ones.
  float t = total.preferred > total.min ? Clamp01((avail - total.min) / (total.preferred - total.min)) : 1.0f;
  float extra = std::max(0.0f, avail - total.preferred);
  std::vector<float> slots;
  float used = 0;
  for (auto& s : sizes) {
    // Two children with minimum 20 and preferred 50 in a space of 70 give t = 30/60, so each slot
    // is 35.
    float slot = LerpUnclamped(s.min, s.preferred, t);
    // In a space of 130 the same two have 30 to spare; flexible weights 1 and 2 turn that into
    // slots of 60 and 70.
    if (total.flexible > 0) slot += extra * s.flexible / total.flexible;
    slots.push_back(slot);
    used += slot;
  }
  // Space is left over only when nothing is flexible, and then alignment shifts the whole line. An
  // overfull line begins at the padding and runs out at the far end.
  float pos = start + std::max(0.0f, avail - used) * fraction;
  for (size_t i = 0; i < children.size(); ++i) {
    Rect& c = *children[i];
    float childSize = Controls(axis) ? slots[i] : c.Size()[axis];
    // A child that keeps its own size is aligned inside its slot, so an expanded slot leaves room
    // around it.
    PlaceChild(c, axis, pos + (slots[i] - childSize) * fraction, childSize);
    pos += slots[i] + spacing;
  }
}

int GridLayout::ColumnCount() const {
  if (columns > 0) return columns;
  float width = Self().Size().x - PaddingOn(padding, 0);
  // The last column needs no gap after it, so one gap is added to the width: 320 with cells of 100
  // and gaps of 10 gives 330/110 = 3 columns. The small addend keeps rounding from losing a column
  // that just fits, and the lower bound keeps the row divisions from dividing by zero.
  return std::max(1, static_cast<int>(std::floor((width + cellSpacing.x) / (cellSize.x + cellSpacing.x) + 0.001f)));
}

LayoutSizes GridLayout::Compute(int axis) const {
  int n = static_cast<int>(LaidOutChildren().size());
  float pad = PaddingOn(padding, axis);
  auto extent = [&](int count) {
    return count <= 0
               ? pad
               : pad + static_cast<float>(count) * cellSize[axis] + static_cast<float>(count - 1) * cellSpacing[axis];
  };
  if (axis == 0) {
    if (columns > 0) return {extent(std::min(columns, std::max(n, 1))), extent(std::min(columns, std::max(n, 1))), 0};
    // With a free column count one column is the minimum and a roughly square block is preferred:
    // ten children ask for four columns.
    return {extent(1), extent(static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))))), 0};
  }
  int cols = ColumnCount();
  // Rounds up, so a partly filled last row counts: seven children in three columns take three
  // rows.
  int rows = (n + cols - 1) / cols;
  return {extent(rows), extent(rows), 0};
}

void GridLayout::Place(int axis) {
  auto children = LaidOutChildren();
  if (children.empty()) return;
  int n = static_cast<int>(children.size());
  int cols = ColumnCount();
  // A single row with fewer children than columns is aligned by the cells it really has.
  int count = axis == 0 ? std::min(cols, n) : (n + cols - 1) / cols;
  float block = static_cast<float>(count) * cellSize[axis] + static_cast<float>(count - 1) * cellSpacing[axis];
  float avail = Self().Size()[axis] - PaddingOn(padding, axis);
  float start = PaddingStart(padding, axis) + (avail - block) * AlignFraction(childAlignment)[axis];
  for (int i = 0; i < n; ++i) {
    // Cells fill row by row: child 4 of a three-column grid lands in column 1, row 1. A short last
    // row starts at the first column, as alignment moves only the block as a whole.
    int cell = axis == 0 ? i % cols : i / cols;
    PlaceChild(*children[static_cast<size_t>(i)], axis,
               start + static_cast<float>(cell) * (cellSize[axis] + cellSpacing[axis]), cellSize[axis]);
  }
}

}  // namespace dravik::ui
