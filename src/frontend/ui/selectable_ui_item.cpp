/*
 * Keeps the selected flag, its two graphics and the select action in step through SetSelected.
 */
#include "frontend/ui/selectable_ui_item.h"

namespace dravik {

void SelectableUIItem::SetSelected(bool value) {
  selected = value;
  if (selectionImage) selectionImage->SetEnabled(value);
  if (selectionHighlight) selectionHighlight->SetEnabled(value);
  if (value && onSelect) onSelect();
}

void SelectableUIItem::Initialize(bool isSelected, std::function<void()> selectCallback) {
  // Emptied first so that starting out selected can't fire a callback left by an earlier call.
  onSelect = {};
  SetSelected(isSelected);
  onSelect = std::move(selectCallback);
  // Later calls replace the callback without adding a second click handler.
  if (initialized || !button) return;
  initialized = true;
  *button->onClick += Bind([this] {
    if (!selected) SetSelected(true);
  });
}

}  // namespace dravik
