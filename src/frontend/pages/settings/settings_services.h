// What the settings pages need from services that live above the menus: the phone's notification
// permission, the identity-service account, the consent preference centre and the support web page.
// The game plugs one in; without it notifications fall back to the stored choice and the rest is hidden.
#pragma once

#include "engine/core/ref.h"

namespace dravik {

class ISettingsServices {
 public:
  virtual ~ISettingsServices() = default;
  virtual bool NotificationsOn() const = 0;
  virtual void OnToggleNotifications(bool on) = 0;
  // Signed in to the identity service.
  virtual bool IdentitySignedIn() const = 0;
  // Opens the consent platform's preference centre.
  virtual void ShowConsent() = 0;
  // Opens the support web page (an address from the game's settings) in the system browser.
  virtual void OpenSupportPage() = 0;
};

namespace settings_services {
void Plug(Ref<ISettingsServices> services);
ISettingsServices* Get();
}  // namespace settings_services

}  // namespace dravik
