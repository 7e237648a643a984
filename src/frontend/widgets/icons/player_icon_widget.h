// A player's chosen icon, streamed by its asset address (the icon id in lower case). Used by the menu
// header, profile cards, team rows and chat.
//
//   iconWidget->SetIcon(identity.playerIcon);
#pragma once

#include <optional>
#include <string>

#include "data/common/player_icon.h"
#include "engine/ui/graphic.h"

namespace dravik {

class PlayerIconWidget : public Component {
 public:
  Ref<ui::Image> image;  // shows the icon; transparent while none is loaded
  Ref<Object> spinner;   // shown while the icon streams in; may be absent

  // None leaves the widget; an empty address clears it; the address already shown (or on its way) does
  // nothing. Otherwise the spinner shows until the picture arrives, and an address that fails shows none.
  void SetIcon(const std::optional<DataPlayerIcon>& icon);
  const std::string& Address() const { return address; }

 private:
  void Show(const std::optional<ui::Sprite>& sprite);

  std::string address;
  int request = 0;  // only the latest load may write
};

}  // namespace dravik
