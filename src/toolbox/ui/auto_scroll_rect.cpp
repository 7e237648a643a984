#include "toolbox/ui/auto_scroll_rect.h"

#include "engine/ui/layout.h"

namespace dravik {
namespace ScrollRectExtension {

Vec2 PositionToCenter(ui::ScrollView& view, const ui::Rect* child) {
  if (!child || !view.content) return Vec2(0);
  ui::EnsureLayout();
  Vec2 now = view.NormalizedPosition();
  ui::Rect& space = view.viewport ? *view.viewport : *view.Get<ui::Rect>();
  ui::Rectangle viewBounds = view.ViewBounds(), content = view.ContentBounds();
  ui::Rectangle box;
  bool first = true;
  for (auto& corner : child->WorldCorners()) {
    auto p = space.ScreenToLocal(Vec2(corner));
    if (!p) continue;
    box = first ? ui::Rectangle{*p, *p} : ui::Rectangle{glm::min(box.min, *p), glm::max(box.max, *p)};
    first = false;
  }
  if (first) return now;
  Vec2 out = now;
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !view.horizontal : !view.vertical) continue;
    float hidden = content.Size()[a] - viewBounds.Size()[a];
    if (hidden <= 0.001f) continue;
    // Moving the content by `move` brings the child's centre to the view's centre.
    float move = viewBounds.Center()[a] - box.Center()[a];
    out[a] = (viewBounds.min[a] - (content.min[a] + move)) / hidden;
  }
  return out;
}

void Ext_FocusToChild(ui::ScrollView& view, const ui::Rect& child) {
  view.Stop();
  Vec2 target = glm::clamp(PositionToCenter(view, &child), Vec2(0), Vec2(1));
  if (view.horizontal) view.SetHorizontalNormalizedPosition(target.x);
  if (view.vertical) view.SetVerticalNormalizedPosition(target.y);
}

}  // namespace ScrollRectExtension

Vec2 AutoScrollRect::GetNormalizedPositionToCenterOnChild(Ref<ui::Rect> child, bool forceRebuild) {
  if (!child) return Vec2(0);
  if (forceRebuild && content) ui::RebuildNow(content);
  Vec2 p = ScrollRectExtension::PositionToCenter(*this, child.Get());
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
