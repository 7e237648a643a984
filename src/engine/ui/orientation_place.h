// Gives a free node one place while its parent is taller than wide and another while it is wider: a part
// of a page that stands under a column in portrait and beside it in landscape. A place is the node's
// anchors, pivot and offsets (canvas units), as Rect holds them.
//
//   auto aside = content.Child("Aside");
//   auto place = aside.With<ui::OrientationPlace>();
//   place->portrait = {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .offsetMin = {24, -320}, .offsetMax = {-24, -200}};
//   place->landscape = {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0, 1}, .offsetMin = {24, -144}, .offsetMax = {-948, -24}};
#pragma once

#include "engine/core/object.h"

namespace dravik::ui {

class OrientationPlace : public Component {
 public:
  struct Place {
    Vec2 anchorMin{0}, anchorMax{1}, pivot{0.5f};
    Vec2 offsetMin{0}, offsetMax{0};
  };
  Place portrait, landscape;

  // Takes the place of the parent's present shape now (a layout built before its first frame).
  void Apply();
  void LateUpdate() override;

 private:
  int laidOut = -1;  // 0 portrait, 1 landscape, -1 not yet
};

}  // namespace dravik::ui
