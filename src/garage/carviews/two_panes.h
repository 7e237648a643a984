// Two panes sharing a screen: one above the other on a tall screen, side by side on a wide one. The
// first pane is the upper or the left one. They are placed again whenever the owner's shape changes.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/object.h"
#include "engine/ui/rect.h"

namespace dravik {

class TwoPanes : public Component {
 public:
  Ref<ui::Rect> first, second;
  float gap = 0;  // canvas units between the panes

  bool SideBySide() const { return sideBySide; }
  // Places the panes for the screen's shape at once, before the first layout: pictures inside them
  // take their texture size from their first laid-out size.
  void Start() override;
  void LateUpdate() override;

 private:
  void Place(bool side);
  Vec2 laidOutFor{-1};
  bool sideBySide = false;
};

// Places a page's parts one way on a tall screen and another on a wide one: `place` is called with
// whether the owner is wider than tall, first by the screen's shape before any layout, then whenever
// the owner's shape changes.
class ShapeSwitch : public Component {
 public:
  std::function<void(bool wide)> place;

  void Start() override;
  void LateUpdate() override;

 private:
  void Apply(bool wide);
  Vec2 laidOutFor{-1};
  std::optional<bool> applied;
};

}  // namespace dravik
