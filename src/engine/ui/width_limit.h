// Keeps a node that spans its parent's width no wider than a column, pinned to one side, while the
// parent is wider than tall: on a landscape screen a page keeps its portrait column of controls beside
// the picture instead of stretching them across it. In portrait the node spans the parent.
#pragma once

#include "engine/core/object.h"

namespace dravik::ui {

class WidthLimit : public Component {
 public:
  float maxWidth = 984;  // canvas units
  float side = 0.5f;     // where the column stands when limited: 0 left, 0.5 middle, 1 right
  float inset = 0;       // canvas units kept free between the column and the parent's edge on its side

  void LateUpdate() override;

 private:
  Vec2 laidOutFor{-1};
};

}  // namespace dravik::ui
