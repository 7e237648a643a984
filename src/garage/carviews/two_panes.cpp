#include "garage/carviews/two_panes.h"

namespace dravik {

void TwoPanes::LateUpdate() {
  auto self = Owner().Get<ui::Rect>();
  if (!self || !first || !second) return;
  Vec2 size = self->Size();
  if (size == laidOutFor) return;
  laidOutFor = size;
  sideBySide = size.x > size.y;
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

}  // namespace dravik
