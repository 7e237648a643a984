// The team-season badges a player has earned: one small badge per badge id with its count, and on the
// player's own card a claim button that walks through the badges not yet claimed.
#pragma once

#include <optional>
#include <vector>

#include "data/player/account_records.h"
#include "engine/core/object.h"
#include "engine/ui/node.h"

namespace dravik {

class PlayerBadgesWidget : public Component {
 public:
  // Builds the widget under `parent`.
  static Ref<PlayerBadgesWidget> Create(ui::Node parent);

  void SetContent(const std::optional<std::vector<DataTeamSeasonBadges>>& earnedBadges, bool isLocalPlayer);
};

}  // namespace dravik
