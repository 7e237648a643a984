// The small line that says what the network is doing while a sign-up, a login, a race result or a save
// of the player's progress is on its way to the server. It sits low on the screen over every page and
// fade and never takes a touch. It lives as long as the connection it speaks for.
//
//   NetworkInfoOverlay::SetMessage("NETWORK_INFO_OVERLAY_LOGIN");  // shows it
//   NetworkInfoOverlay::SetMessage({});                            // hides it
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/node.h"
#include "engine/ui/text.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class NetworkInfoOverlay : public Singleton<NetworkInfoOverlay> {
 public:
  // Makes the overlay on its own root canvas, hidden, kept across scene loads until the game reloads.
  static Ref<NetworkInfoOverlay> Create();
  // An empty tag hides it; without an overlay nothing happens.
  static void SetMessage(std::string_view localizationTag);

  bool Showing() const;
  const std::string& Tag() const { return tag; }

 private:
  Ref<Object> panel;
  Ref<ui::Text> infoText;
  std::string tag;
};

}  // namespace dravik
