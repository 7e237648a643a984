// The game around the online services: the retry dialog's restart reloads the game from its loading
// scene, and the busy hold is counted for the screens that show it.
#pragma once

#include "engine/core/object.h"
#include "online/network_hooks.h"

namespace dravik {

class GameOnlineHost : public Component, public IOnlineHost {
 public:
  bool IsBusyHeld() const override { return busy; }
  void SetBusyHold(bool hold) override { busy = hold; }
  void SetNetworkInfo(std::string_view localizationTag) override;
  void ReloadGame() override;
  void ClearUserData() override;
  void ClearIdentityAndUserData() override;
  void OpenStorePage() override {}

 private:
  bool busy = false;
};

}  // namespace dravik
