// Showing and hiding a canvas group as a whole: a hidden group neither draws, takes touches nor blocks them.
#pragma once

#include "engine/ui/canvas.h"

namespace dravik::CanvasGroupExtension {

inline void Ext_SetVisiblity(ui::CanvasGroup& group, bool visible) {
  group.alpha = visible ? 1.0f : 0.0f;
  group.interactable = visible;
  group.blocksRaycasts = visible;
}

}  // namespace dravik::CanvasGroupExtension
