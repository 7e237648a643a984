/*
 * Links two cards so that choosing one deselects the other, and stores the choice on continue.
 */
#include "frontend/popups/landscape_select_page.h"

#include "toolbox/settings/settings.h"

namespace dravik {

void LandscapeSelectPage::OnShow(const std::string& extraParam) {
  Page::OnShow(extraParam);
  portraitItem->Initialize(true, [this] { landscapeItem->Deselect(); });
  landscapeItem->Initialize(false, [this] { portraitItem->Deselect(); });
}

void LandscapeSelectPage::OnClick_Continue() {
  // Asking the landscape card is enough: portrait is stored as false.
  Settings::SetLandscapeRacing(landscapeItem->Selected());
  PopSelf();
}

}  // namespace dravik
