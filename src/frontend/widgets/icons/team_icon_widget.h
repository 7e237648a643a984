// A team's emblem: its icon sprite on its background colour, the flag of its region and, for a team
// with season badges, its best badge in the corner.
//
//   emblem->SetContent(team.teamIcon, team.region, best ? best->badgeId : "");
#pragma once

#include <string>

#include "data/teams/team_track.h"
#include "engine/ui/graphic.h"

namespace dravik {

// The flag of a region ("LOCALE_" + the region id in upper case, or the unknown region's flag).
class TeamLocaleWidget : public Component {
 public:
  static constexpr const char* LOCALE_KEY_PREFIX = "LOCALE_";
  static constexpr const char* REGION_KEY_UNKNOWN = "LOCALE_ZZ";

  Ref<ui::Image> flagImage;

  // An empty region changes nothing; a region without a flag keeps the old one.
  void SetContent(const std::string& region);
  const std::string& RegionId() const { return regionId; }

 private:
  std::string regionId;
  int request = 0;
};

class TeamIconWidget : public Component {
 public:
  Ref<ui::Image> icon;
  Ref<ui::Image> background;
  Ref<TeamLocaleWidget> locale;
  Ref<ui::Image> badge;
  Ref<ui::Image> badgeBorder;

  // An empty badge id shows no badge.
  void SetContent(const DataTeamIcon& teamIcon, const std::string& region, const std::string& badgeSprite);
  void SetupBadge(const std::string& badgeSprite);

 private:
  int request = 0;
};

}  // namespace dravik
