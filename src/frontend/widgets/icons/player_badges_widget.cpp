#include "frontend/widgets/icons/player_badges_widget.h"

namespace dravik {

Ref<PlayerBadgesWidget> PlayerBadgesWidget::Create(ui::Node parent) {
  return parent.Add<PlayerBadgesWidget>("Badges");
}

void PlayerBadgesWidget::SetContent(const std::optional<std::vector<DataTeamSeasonBadges>>& /*earnedBadges*/,
                                    bool /*isLocalPlayer*/) {}

}  // namespace dravik
