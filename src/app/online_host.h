// The game around the online services: the retry dialog's restart reloads the game from its loading
// scene, the busy hold is the scene's full-screen busy indicator, the info line is the small network
// overlay, and a required update opens the store page named in the settings.
#pragma once

#include <string>
#include <utility>

#include "engine/core/object.h"
#include "online/network_hooks.h"

namespace dravik {

class UrlOpener;

// The game's store pages, by the platform it runs as (the deployment's settings).
struct StorePages {
  std::string android, ios, editor;
};

class GameOnlineHost : public Component, public IOnlineHost {
 public:
  void SetStore(UrlOpener* opener, StorePages pages) {
    browser = opener;
    store = std::move(pages);
  }

  bool IsBusyHeld() const override;
  void SetBusyHold(bool hold) override;
  void SetNetworkInfo(std::string_view localizationTag) override;
  void ReloadGame() override;
  void ClearUserData() override;
  void ClearIdentityAndUserData() override;
  void OpenStorePage() override;

 private:
  UrlOpener* browser = nullptr;
  StorePages store;
};

}  // namespace dravik
