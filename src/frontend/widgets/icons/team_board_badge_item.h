// One team-season badge with how many times it was earned: the badge's small sprite (the badge id
// followed by "_SMALL" in the interface bank) and the count as "{0} x". Team boards, the teams
// screens and the player's badges list show it.
//
//   auto item = TeamBoardBadgeItem::Create(row);
//   item->SetContent("BADGE_TOP10", 2);
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/node.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class TeamBoardBadgeItem : public Component {
 public:
  static constexpr const char* COUNT_FORMAT = "TEAM_BADGE_COUNT_FORMAT";

  // Built inactive under `parent`; SetContent fills it and the caller shows it.
  static Ref<TeamBoardBadgeItem> Create(ui::Node parent);

  Ref<ui::Image> badge;
  Ref<TextLocalized> countText;

  // A badge the bank lacks keeps the placeholder picture.
  void SetContent(const std::string& badgeId, int32_t count);
  const std::string& BadgeId() const { return badgeId; }
  int32_t Count() const { return count; }

 private:
  std::string badgeId;
  int32_t count = 0;
};

}  // namespace dravik
