// The team-season badges a player has earned: one small badge per badge id with its count, and on the
// player's own card a claim button that walks through the badges not yet claimed, one season-end
// popup ("TEAMS_SEASON_END") a press.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "data/player/account_records.h"
#include "engine/core/object.h"
#include "engine/ui/node.h"
#include "frontend/widgets/icons/team_board_badge_item.h"

namespace dravik {

// The season-end popup, which claims the badge it is given. The teams screens provide the page; the
// widget pushes it by id and hands the badge over through this.
class ITeamSeasonEndPopup {
 public:
  virtual ~ITeamSeasonEndPopup() = default;
  virtual void Initialize(const DataTeamSeasonBadges& badge) = 0;
};

class PlayerBadgesWidget : public Component {
 public:
  // Builds the widget under `parent`.
  static Ref<PlayerBadgesWidget> Create(ui::Node parent);

  Ref<Object> root;         // the whole widget, hidden without badges
  Ref<Object> container;    // parent of the badge items
  Ref<Object> claimButton;  // may be absent
  std::function<Ref<TeamBoardBadgeItem>(ui::Node parent)> teamBadgeRewardItemSmall = TeamBoardBadgeItem::Create;

  void SetContent(const std::optional<std::vector<DataTeamSeasonBadges>>& earnedBadges, bool isLocalPlayer);
  void OnClick_Claim();
  void OpenSeasonEndPopup(const DataTeamSeasonBadges& badgeData);

  const std::vector<DataTeamSeasonBadges>& UnclaimedBadges() const { return unclaimedBadges; }
  std::vector<Ref<TeamBoardBadgeItem>> Items() const;

 private:
  std::vector<DataTeamSeasonBadges> unclaimedBadges;
};

}  // namespace dravik
