/*
 * Each change of layout visits every entry and sets it shown or hidden, so the result doesn't
 * depend on what was visible before.
 */
#include "frontend/ui/layout_view.h"

#include "toolbox/ui/canvas_group_extension.h"

namespace dravik {

void LayoutView::SetActiveIndex(int index) {
  activeIndex = index;
  for (size_t i = 0; i < layouts.size(); ++i) {
    // An empty slot is skipped but still counts, so later layouts keep their index.
    if (!layouts[i]) continue;
    bool show = static_cast<int>(i) == index;
    if (useSetActive)
      layouts[i]->Owner().SetActive(show);
    else
      CanvasGroupExtension::Ext_SetVisiblity(*layouts[i], show);
  }
}

Ref<ui::CanvasGroup> LayoutView::ActiveLayout() const {
  // SetActiveIndex stores any index, so -1, or 3 with three layouts, ends here as none.
  return activeIndex >= 0 && activeIndex < Count() ? layouts[static_cast<size_t>(activeIndex)] : Ref<ui::CanvasGroup>();
}

void LayoutViewOld::SetActiveLayout(LayoutType type) {
  activeLayout = type;
  for (auto& entry : layouts)
    if (entry.layout) CanvasGroupExtension::Ext_SetVisiblity(*entry.layout, entry.type == type);
}

bool LayoutViewOld::IsLayoutAvailable(LayoutType type) const {
  for (auto& entry : layouts)
    if (entry.type == type) return true;
  return false;
}

}  // namespace dravik
