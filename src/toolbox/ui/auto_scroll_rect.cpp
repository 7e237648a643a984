/*
 * Works out the normalised scroll position that brings a rect, or a span of two, into view, and
 * applies it. The rects' corners are gathered into one box in the viewport's space, and that box
 * is compared with the view and content bounds on each axis. Both the free functions and
 * AutoScrollRect go through this path. The layout has to be current before corners are measured,
 * so the callers bring it up to date first.
 */
#include "toolbox/ui/auto_scroll_rect.h"

#include <optional>

#include "engine/ui/layout.h"

namespace dravik {
namespace ScrollRectExtension {

namespace {

// The box around the rects' corners in the viewport's space; none when no corner maps into it.
std::optional<ui::Rectangle> BoxInView(ui::ScrollView& view, std::initializer_list<const ui::Rect*> rects) {
  // A view without a viewport is measured in its own rect.
  ui::Rect& space = view.viewport ? *view.viewport : *view.Get<ui::Rect>();
  std::optional<ui::Rectangle> box;
  for (auto* rect : rects)
    for (auto& corner : rect->WorldCorners()) {
      auto p = space.ScreenToLocal(Vec2(corner));
      if (!p) continue;
      // The first corner starts a box of zero size, which the later ones stretch.
      box = box ? ui::Rectangle{glm::min(box->min, *p), glm::max(box->max, *p)} : ui::Rectangle{*p, *p};
    }
  return box;
}

// The normalised position that brings the box into view: its centre to the view's centre, or, with
// keepStart and a box larger than the view, its start (top, left) to the view's start. Unclamped.
Vec2 PositionFor(ui::ScrollView& view, const ui::Rectangle& box, bool keepStart) {
  // Starting from the current position leaves skipped axes as they are.
  Vec2 out = view.NormalizedPosition();
  ui::Rectangle viewBounds = view.ViewBounds(), content = view.ContentBounds();
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !view.horizontal : !view.vertical) continue;
    float hidden = content.Size()[a] - viewBounds.Size()[a];
    // Content no larger than the view has nothing to scroll, and dividing by its hidden length
    // would blow up.
    if (hidden <= 0.001f) continue;
    // Moving the content by `move` brings the box where it should be.
    float move = viewBounds.Center()[a] - box.Center()[a];
    // The y axis points up, so the start is the lowest x but the highest y.
    if (keepStart && box.Size()[a] > viewBounds.Size()[a])
      move = a == 0 ? viewBounds.min.x - box.min.x : viewBounds.max.y - box.max.y;
    // With a view of 0..100, content of 0..300 and a box of 140..160, hidden is 200, move is 50 -
    // 150 = -100, and the result is (0 - (0 - 100)) / 200 = 0.5.
    out[a] = (viewBounds.min[a] - (content.min[a] + move)) / hidden;
  }
  return out;
}

void MoveTo(ui::ScrollView& view, Vec2 target) {
  // Movement still under way is stopped first so that it does not carry the content off the new
  // position.
  view.Stop();
  target = glm::clamp(target, Vec2(0), Vec2(1));
  if (view.horizontal) view.SetHorizontalNormalizedPosition(target.x);
  if (view.vertical) view.SetVerticalNormalizedPosition(target.y);
}

}  // namespace

Vec2 PositionToCenter(ui::ScrollView& view, const ui::Rect* child) {
  if (!child || !view.content) return Vec2(0);
  ui::EnsureLayout();
  auto box = BoxInView(view, {child});
  // When no corner maps into the view, the current position is returned, so focusing does not
  // jump.
  return box ? PositionFor(view, *box, false) : view.NormalizedPosition();
}

void Ext_FocusToSpan(ui::ScrollView& view, const ui::Rect& first, const ui::Rect& last) {
  if (!view.content) return;
  ui::EnsureLayout();
  if (auto box = BoxInView(view, {&first, &last})) MoveTo(view, PositionFor(view, *box, true));
}

void Ext_FocusToChild(ui::ScrollView& view, const ui::Rect& child) { MoveTo(view, PositionToCenter(view, &child)); }

}  // namespace ScrollRectExtension

Vec2 AutoScrollRect::GetNormalizedPositionToCenterOnChild(Ref<ui::Rect> child, bool forceRebuild) {
  if (!child) return Vec2(0);
  if (forceRebuild && content) ui::RebuildNow(content);
  Vec2 p = ScrollRectExtension::PositionToCenter(*this, child.Get());
  // An unrestricted view may be scrolled past its ends, so there the raw position is kept.
  if (movementType != ui::MovementType::Unrestricted) p = glm::clamp(p, Vec2(0), Vec2(1));
  return p;
}

void AutoScrollRect::FocusOnChild(Ref<ui::Rect> child) {
  if (!child) return;
  Stop();
  Vec2 p = GetNormalizedPositionToCenterOnChild(child, true);
  if (horizontal) SetHorizontalNormalizedPosition(p.x);
  if (vertical) SetVerticalNormalizedPosition(p.y);
}

void AutoScrollRect::FocusOnChild(int index) {
  if (!content || index < 0) return;
  auto children = content->Owner().Children();
  if (static_cast<size_t>(index) >= children.size()) return;
  FocusOnChild(children[static_cast<size_t>(index)]->Get<ui::Rect>());
}

// The five handlers pass events on only while interactable is set; FocusOnChild does not consult
// the flag, so code can still move the content.
void AutoScrollRect::OnInitializeDrag(ui::PointerEvent& e) {
  if (interactable) ScrollView::OnInitializeDrag(e);
}
void AutoScrollRect::OnBeginDrag(ui::PointerEvent& e) {
  if (interactable) ScrollView::OnBeginDrag(e);
}
void AutoScrollRect::OnDrag(ui::PointerEvent& e) {
  if (interactable) ScrollView::OnDrag(e);
}
void AutoScrollRect::OnEndDrag(ui::PointerEvent& e) {
  if (interactable) ScrollView::OnEndDrag(e);
}
void AutoScrollRect::OnScroll(ui::PointerEvent& e) {
  if (interactable) ScrollView::OnScroll(e);
}

}  // namespace dravik
