// Leagues of the multiplayer ladder, ordered from the lowest to the highest.
#pragma once

#include <optional>
#include <string>

#include "data/common/resource_value.h"

namespace dravik {

struct DataLeagueItem {
  std::string leagueId;
  int32_t maxPlayers = 0;
  int32_t promotePlacement = 0;  // the last placement promoted
  int32_t demotePlacement = 0;   // the last placement that stays
  std::string color;
  std::optional<ResourceValue> oneTimeReward;  // for first reaching the league

  const std::string& ID() const { return leagueId; }
  std::string LocalizationTag() const { return "LEAGUE_" + leagueId; }
  bool CanDemote() const { return demotePlacement < maxPlayers; }

  void Describe(json::Fields& f) {
    f("leagueId", leagueId)("maxPlayers", maxPlayers)("promotePlacement", promotePlacement)(
        "demotePlacement", demotePlacement)("color", color, json::Presence::Optional)("oneTimeReward", oneTimeReward);
  }
};

}  // namespace dravik
