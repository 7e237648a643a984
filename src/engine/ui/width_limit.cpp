/*
 * Refits a node's rectangle across whenever its parent's size changes, either to a fixed column or
 * to the full span. The vertical anchors, pivot, size and offset are written back as they were
 * read.
 */
#include "engine/ui/width_limit.h"

#include "engine/ui/layout.h"
#include "engine/ui/rect.h"

namespace dravik::ui {

void WidthLimit::LateUpdate() {
  auto rect = Owner().Get<Rect>();
  auto parent = ParentRectOf(Owner());
  if (!rect || !parent) return;
  Vec2 room = parent->Size();
  if (room == laidOutFor) return;
  laidOutFor = room;
  // With maxWidth 984 and inset 20, a landscape parent must be wider than 1024.
  bool limit = room.x > room.y && room.x > maxWidth + 2 * inset;
  Vec2 min = rect->AnchorMin(), max = rect->AnchorMax(), size = rect->SizeDelta(), pivot = rect->Pivot();
  Vec2 at = rect->AnchoredPosition();
  if (limit) {
    min.x = max.x = pivot.x = side;
    size.x = maxWidth;
    at.x = side < 0.5f ? inset : side > 0.5f ? -inset : 0;
  } else {
    min.x = 0;
    max.x = 1;
    pivot.x = 0.5f;
    size.x = 0;
    at.x = 0;
  }
  rect->SetAnchors(min, max);
  rect->SetPivot(pivot);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  MarkLayoutDirty();
}

}  // namespace dravik::ui
