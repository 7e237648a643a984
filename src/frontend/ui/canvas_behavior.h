// The base of panels that show and hide through the canvas group on their object (race panels, the
// direction pad, tab views). Visibility only moves the alpha: touches and interactivity stay as set.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace dravik {

class CanvasBehavior : public Component {
 public:
  // The group of this object, looked up on first use (and added when missing).
  Ref<ui::CanvasGroup> CanvasGroup() {
    if (!canvasGroup) canvasGroup = Owner().GetOrAdd<ui::CanvasGroup>();
    return canvasGroup;
  }
  bool Visibility() { return CanvasGroup()->alpha > 0; }
  void SetVisibility(bool visible) { CanvasGroup()->alpha = visible ? 1.0f : 0.0f; }
  float Alpha() { return CanvasGroup()->alpha; }
  void SetAlpha(float alpha) { CanvasGroup()->alpha = alpha; }

 private:
  Ref<ui::CanvasGroup> canvasGroup;
};

}  // namespace dravik
