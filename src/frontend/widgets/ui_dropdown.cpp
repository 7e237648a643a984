/*
 * Keeps both images and the content in step with one open flag, which stays unset until SetOpen is
 * first called.
 */
#include "frontend/widgets/ui_dropdown.h"

#include "engine/ui/selectable.h"

namespace dravik {

void UIDropdown::SetOpen(bool open) {
  isOpen = open;
  if (imageOpen) imageOpen->SetEnabled(open);
  if (imageClosed) imageClosed->SetEnabled(!open);
  if (content) content->SetActive(open);
}

void UIDropdown::OnEnable() {
  if (!isOpen) SetOpen(false);
  // A second handler would toggle twice per click and cancel itself out.
  if (wired) return;
  wired = true;
  if (auto button = Owner().Get<ui::Button>()) *button->onClick += Bind([this] { Toggle(); });
}

}  // namespace dravik
