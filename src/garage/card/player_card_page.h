// The overlay "OVERLAY_PLAYER_CARD": one player's card, the player's own (assembled from the cached
// identity) or another's (asked of the server by public id).
//
//   if (auto card = PageManager::Require().Push<PlayerCardPage>(PageIds::Overlay::PLAYER_CARD))
//     card->InitializeFromId(publicId);
#pragma once

#include <string>

#include "frontend/pages/page.h"

namespace dravik {

class PlayerCardPage : public Page {
 public:
  void InitializeFromSelf();
  void InitializeFromId(const std::string& publicId);
};

}  // namespace dravik
