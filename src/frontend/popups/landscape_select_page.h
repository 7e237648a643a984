// The first-time flow's choice of race orientation: portrait or landscape, then continue. Portrait
// is preselected at every opening, whatever is stored; continue stores the choice.
#pragma once

#include "frontend/pages/page.h"
#include "frontend/ui/selectable_ui_item.h"

namespace dravik {

class LandscapeSelectPage : public Page {
 public:
  void OnShow(const std::string& extraParam) override;
  void OnClick_Continue();
  Ref<SelectableUIItem> Portrait() const { return portraitItem; }
  Ref<SelectableUIItem> Landscape() const { return landscapeItem; }

 protected:
  void Build(ui::Node content) override;

 private:
  Ref<SelectableUIItem> portraitItem;
  Ref<SelectableUIItem> landscapeItem;
};

}  // namespace dravik
