// Answers of teams.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/rewards.h"
#include "data/player/account_records.h"
#include "data/teams/team_track.h"

namespace dravik::answer {

// The cached team answer; no track for a teamless player. Lives about a minute in the cache.
struct TeamsTrackWrapper {
  // Has to equal the path in the catalogue's TeamsTrackWrapper row for fetching the team. The rows
  // for leaving, joining and creating a team name this answer too, but have paths of their own.
  static constexpr std::string_view PRIMARY_END_POINT = "v1/api/team";
  std::optional<DataTeamsTrack> teamsTrack;
  // Left as raw JSON, so whoever reads a mission has to check its shape.
  std::vector<Json> seasonMissions;

  void Describe(json::Fields& f) {
    f("teamsTrack", teamsTrack)("seasonMissions", seasonMissions, json::Presence::Optional);
  }
};

struct AvailableTeams {
  std::vector<DataTeamInfo> teams;

  void Describe(json::Fields& f) { f("teams", teams, json::Presence::Optional); }
};

// Both parts are marked Optional and are plain values, so a missing part looks like a default-made
// one.
struct TeamOverview {
  DataTeamProgress teamProgress;
  DataTeamContent teamContent;

  void Describe(json::Fields& f) {
    f("teamProgress", teamProgress, json::Presence::Optional)("teamContent", teamContent, json::Presence::Optional);
  }
};

// Carries the whole track and not just the edited part, so it can replace a held one without
// merging.
struct TeamContentAction {
  DataTeamsTrack teamsTrack;

  void Describe(json::Fields& f) { f("teamsTrack", teamsTrack); }
};

// Shared by the catalogue's calls to kick, promote and demote a member.
struct TeamMemberAction {
  DataTeamsTrack teamsTrack;

  void Describe(json::Fields& f) { f("teamsTrack", teamsTrack); }
};

struct TeamMultiplyProgress {
  // A moment, not a duration: at server time 1000 a value of 1600 leaves 600 seconds. The default
  // 0 lies in the past, so it reads as no running multiplier.
  int64_t timestamp = 0;  // Unix seconds: end of the multiplier
  std::optional<DataAdState> adState;

  void Describe(json::Fields& f) { f("timestamp", timestamp)("adState", adState); }
};

// No call in the catalogue answers with this type; it comes nested in TeamsLeaderboard.
struct RegionalLeaderboardData {
  std::string region;
  std::vector<DataTeamInfo> teams;

  void Describe(json::Fields& f) {
    f("region", region, json::Presence::Optional)("teams", teams, json::Presence::Optional);
  }
};

// Holds two separate lists, teams and regional.teams; either may be empty while the other is
// filled.
struct TeamsLeaderboard {
  int32_t season = 0;
  std::vector<DataTeamInfo> teams;
  RegionalLeaderboardData regional;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("season", season, Optional)("teams", teams, Optional)("regional", regional, Optional);
  }
};

// Part of TeamBoardLootboxClaim, where it is optional: test nextBoard before reading the progress
// in it.
struct DataTeamsNextBoard {
  std::vector<std::string> claimedRewards;
  DataTeamProgress teamProgress;

  void Describe(json::Fields& f) {
    f("claimedRewards", claimedRewards, json::Presence::Optional)("teamProgress", teamProgress,
                                                                  json::Presence::Optional);
  }
};

// rewardIds are plain strings, while resourceRewards holds what was given. As in the other claims,
// the client adds those only when inventory is missing.
struct TeamBoardLootboxClaim {
  std::optional<DataTeamsNextBoard> nextBoard;
  std::vector<std::string> rewardIds;
  RewardWrapper resourceRewards;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("nextBoard", nextBoard)("rewardIds", rewardIds, Optional)("resourceRewards", resourceRewards, Optional)(
        "inventory", inventory);
  }
};

// The key is "resourceRewards" in the three claims at the end here, but "resourceReward" in
// ShopPurchase and CareerRewardClaim; a mixed-up key would leave an Optional field empty without
// an error.
struct TeamMissionRewardsClaim {
  std::vector<std::string> rewardIds;
  RewardWrapper resourceRewards;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("rewardIds", rewardIds, Optional)("resourceRewards", resourceRewards, Optional)("inventory", inventory);
  }
};

// The badges are no part of DataInventory, so they have to be taken from here even when an
// inventory is present.
struct TeamsSeasonEndClaim {
  std::vector<DataTeamSeasonBadges> teamSeasonBadges;
  RewardWrapper resourceRewards;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("teamSeasonBadges", teamSeasonBadges, Optional)("resourceRewards", resourceRewards, Optional)("inventory",
                                                                                                    inventory);
  }
};

}  // namespace dravik::answer
