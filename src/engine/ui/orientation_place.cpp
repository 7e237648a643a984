/*
 * Watches the parent's shape each late update and rewrites the node's Rect only when that shape
 * flips.
 */
#include "engine/ui/orientation_place.h"

#include "engine/ui/layout.h"
#include "engine/ui/rect.h"

namespace dravik::ui {

void OrientationPlace::Apply() {
  auto rect = Owner().Get<Rect>();
  auto parent = ParentRectOf(Owner());
  if (!rect || !parent) return;
  Vec2 room = parent->Size();
  // A square parent counts as portrait.
  int shape = room.x > room.y ? 1 : 0;
  if (shape == laidOut) return;
  laidOut = shape;
  const Place& place = shape == 1 ? landscape : portrait;
  rect->SetAnchors(place.anchorMin, place.anchorMax);
  rect->SetPivot(place.pivot);
  // Offsets come last because SetOffsets uses the pivot.
  rect->SetOffsets(place.offsetMin, place.offsetMax);
  MarkLayoutDirty();
}

void OrientationPlace::LateUpdate() { Apply(); }

}  // namespace dravik::ui
