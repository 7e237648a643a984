// A page of the main menu's tab bar: shown by the main tabs beside each other rather than stacked; the
// page stack reads the current one as its base.
#pragma once

#include "frontend/pages/page.h"

namespace dravik {

class MainViewPage : public Page {
 public:
  // The setup every tab page needs: the 3D scene stays visible and sharp, the tabs own the back key.
  static PageSetup TabSetup(std::string id);

  // The part that slides and fades during a tab switch.
  Ref<ui::CanvasGroup> SlideGroup() const;
  Ref<ui::Rect> SlideRect() const;

 protected:
  // A tab whose content is yet to come: its heading under the header.
  void Build(ui::Node content) override;
};

}  // namespace dravik
