/*
 * Gives tab pages their common setup, a default heading, and the two handles through which
 * MainTabs slides and fades them.
 */
#include "frontend/tabs/main_view_page.h"

#include "engine/ui/theme.h"
#include "frontend/tabs/main_tabs_layout.h"

namespace dravik {

PageSetup MainViewPage::TabSetup(std::string id) {
  return {.id = std::move(id),
          .type = PageType::MainPage,
          .hideCameraView = false,
          .blurBackground = false,
          .backButtonEnabled = false,
          .enableTouchOrbit = true,
          .menuHeaderState = HeaderState::CurrencyProfile};
}

// A missing group is added on request, whereas SlideRect just looks its rect up. Both return an
// empty Ref without a content page, so callers must check.
Ref<ui::CanvasGroup> MainViewPage::SlideGroup() const {
  auto content = FirstContentPage();
  return content ? content->GetOrAdd<ui::CanvasGroup>() : Ref<ui::CanvasGroup>();
}

Ref<ui::Rect> MainViewPage::SlideRect() const {
  auto content = FirstContentPage();
  return content ? content->Get<ui::Rect>() : Ref<ui::Rect>();
}

void MainViewPage::Build(ui::Node content) { tabs_layout::TabHeading(content, "TAB_" + PageId()); }

}  // namespace dravik
