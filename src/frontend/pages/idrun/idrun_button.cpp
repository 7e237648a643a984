/*
 * Switches a button between its signed-in and signed-out faces. Refresh reads the service's
 * current state rather than keeping its own, and the subscription that calls it lasts from
 * OnEnable to OnDisable.
 */
#include "frontend/pages/idrun/idrun_button.h"

#include "online/identity/idrun_service.h"
#include "toolbox/localization/localization_helper.h"

namespace dravik {

void IdrunButton::OnEnable() {
  Refresh();
  if (auto idrun = IdrunService::Instance()) {
    // Removing first leaves one subscription even if an earlier one is still there.
    idrun->onSignedIn.RemoveOwner(this);
    idrun->onSignedIn += Bind(&IdrunButton::Refresh);
  }
}

void IdrunButton::OnDisable() {
  if (auto idrun = IdrunService::Instance()) idrun->onSignedIn.RemoveOwner(this);
}

void IdrunButton::Refresh() {
  bool signedIn = IdrunService::LoggedIn();
  if (layoutLogin) layoutLogin->SetActive(!signedIn);
  if (layoutLogout) layoutLogout->SetActive(signedIn);
  // Formatted once, as plain text: the name is the player's, never a key.
  if (signedIn && idrunUserName)
    idrunUserName->SetText(
        LocalizationHelper::Format("SETTINGS_SIGNED_IN", {IdrunService::DisplayName().value_or(std::string())}));
}

}  // namespace dravik
