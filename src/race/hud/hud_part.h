// Showing and hiding a HUD part: its canvas group's alpha, and with it whether it takes touches, so a
// hidden part (the pause button after the finish, say) can never be pressed.
#pragma once

#include "frontend/ui/canvas_behavior.h"

namespace dravik {

inline void ShowHudPart(CanvasBehavior& part, bool shown) {
  part.SetVisibility(shown);
  auto group = part.CanvasGroup();
  group->interactable = shown;
  group->blocksRaycasts = shown;
}

}  // namespace dravik
