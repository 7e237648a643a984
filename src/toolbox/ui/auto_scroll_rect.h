// Scroll views that centre a chosen child: AutoScrollRect is a scroll view that can also be made to
// ignore the finger, and ScrollRectExtension centres a child in any scroll view. Positions are the
// view's normalised scroll positions (0..1 on each axis).
#pragma once

#include "engine/ui/scroll_view.h"

namespace dravik {

class AutoScrollRect : public ui::ScrollView {
 public:
  // False: drags and the wheel leave the content where it is.
  bool interactable = true;

  // The normalised position that puts the child's centre at the viewport's centre, clamped to 0..1
  // unless movement is unrestricted; zero for no child. The layout is rebuilt first when asked.
  Vec2 GetNormalizedPositionToCenterOnChild(Ref<ui::Rect> child, bool forceRebuild = true);
  // Applies that position at once, after a layout rebuild, for a child of the content (by rect or by
  // its place among the content's children; an index outside them changes nothing).
  void FocusOnChild(Ref<ui::Rect> child);
  void FocusOnChild(int index);

  void OnInitializeDrag(ui::PointerEvent& e) override;
  void OnBeginDrag(ui::PointerEvent& e) override;
  void OnDrag(ui::PointerEvent& e) override;
  void OnEndDrag(ui::PointerEvent& e) override;
  void OnScroll(ui::PointerEvent& e) override;
};

namespace ScrollRectExtension {

// The normalised position that centres the child, unclamped; the current position on an axis the view
// does not scroll, and zero for no child.
Vec2 PositionToCenter(ui::ScrollView& view, const ui::Rect* child);
// Stops the view's movement and moves its content so the child's centre lies at the viewport's centre
// along the axes it scrolls, then clamps the positions to 0..1.
void Ext_FocusToChild(ui::ScrollView& view, const ui::Rect& child);
// Brings the span from the first rect to the last (a heading and what it heads) into view the same way:
// centred when it fits, else with its start (top, left) at the view's start.
void Ext_FocusToSpan(ui::ScrollView& view, const ui::Rect& first, const ui::Rect& last);

}  // namespace ScrollRectExtension
}  // namespace dravik
