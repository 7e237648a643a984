/*
 * Two components pick an arrangement by whether the width exceeds the height, first from the
 * screen in Start, then from the owner's rect when its size changes; a square counts as tall.
 */
#include "garage/carviews/two_panes.h"

#include "engine/input/input.h"

namespace dravik {

void TwoPanes::Start() {
  if (!Input::Exists()) return;
  Vec2i screen = Input::Get().ScreenSize();
  Place(screen.x > screen.y);
}

void TwoPanes::LateUpdate() {
  auto self = Owner().Get<ui::Rect>();
  if (!self || !first || !second) return;
  Vec2 size = self->Size();
  // laidOutFor starts at -1, which no size accepted here can equal, so the first real layout
  // always passes.
  if (size == laidOutFor || size.x <= 0 || size.y <= 0) return;
  laidOutFor = size;
  Place(size.x > size.y);
}

void TwoPanes::Place(bool side) {
  if (!first || !second) return;
  sideBySide = side;
  // Each pane gives up half: a gap of 20 keeps both 10 from the middle.
  float half = gap / 2;
  if (sideBySide) {
    first->SetAnchors({0, 0}, {0.5f, 1});
    first->SetOffsets({0, 0}, {-half, 0});
    second->SetAnchors({0.5f, 0}, {1, 1});
    second->SetOffsets({half, 0}, {0, 0});
  } else {
    first->SetAnchors({0, 0.5f}, {1, 1});
    first->SetOffsets({0, half}, {0, 0});
    second->SetAnchors({0, 0}, {1, 0.5f});
    second->SetOffsets({0, 0}, {0, -half});
  }
}

void ShapeSwitch::Start() {
  if (!Input::Exists()) return;
  Vec2i screen = Input::Get().ScreenSize();
  Apply(screen.x > screen.y);
}

void ShapeSwitch::LateUpdate() {
  auto self = Owner().Get<ui::Rect>();
  if (!self) return;
  Vec2 size = self->Size();
  if (size == laidOutFor || size.x <= 0 || size.y <= 0) return;
  laidOutFor = size;
  Apply(size.x > size.y);
}

void ShapeSwitch::Apply(bool wide) {
  // An empty value differs from false too, so a tall first shape is still placed.
  if (applied == wide || !place) return;
  applied = wide;
  place(wide);
}

}  // namespace dravik
