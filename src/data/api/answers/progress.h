// Answers of the season, league, licence, career, reputation and loyalty tracks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/rewards.h"
#include "data/common/asset_url.h"
#include "data/leagues/league_leaderboard.h"
#include "data/player/progress_states.h"
#include "data/season/season.h"
#include "data/static/reward_tracks.h"

namespace dravik::answer {

// The cached season answer: where the season's document is, and the player's state in it.
struct SeasonWrapper {
  // Has to stay equal to the path in the catalogue's SeasonWrapper row, which is matched as a
  // whole string.
  static constexpr std::string_view PRIMARY_END_POINT = "v1/api/season";
  // The two optionals are independent: either may be set without the other, so test each before
  // use.
  std::optional<AssetUrl> seasonDataUrl;
  std::optional<DataSeasonState> seasonState;

  void Describe(json::Fields& f) { f("seasonDataUrl", seasonDataUrl)("seasonState", seasonState); }
};

// Without an inventory the countable rewards are added to the cached holdings; with one, rewards
// only tell what was won and adding them would count them twice.
struct SeasonClaimReward {
  RewardWrapper rewards;
  std::optional<DataSeasonState> seasonState;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("rewards", rewards, json::Presence::Optional)("seasonState", seasonState)("inventory", inventory);
  }
};

// Same fields and keys as SeasonClaimReward, but the answer of another catalogue row, so either
// can change without the other.
struct SeasonClaimMission {
  RewardWrapper rewards;
  std::optional<DataSeasonState> seasonState;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("rewards", rewards, json::Presence::Optional)("seasonState", seasonState)("inventory", inventory);
  }
};

// Used both as an answer of its own and nested in LeagueClaim, so a change to its keys affects
// both. Of its fields only leagueId is not marked Optional.
struct LeagueLeaderboard {
  static constexpr std::string_view PRIMARY_END_POINT = "v1/api/league/leaderboard";
  std::string leagueId;
  bool firstAchieved = false;
  std::string highestAchievedLeague;
  // Both stay 0 when the answer leaves them out, so 0 means unknown here and not a league that
  // ended in 1970.
  int64_t startsAt = 0, endsAt = 0;  // Unix seconds
  std::vector<DataPlacementReward> placementRewards;
  // Sent apart from rows, so PlayerScore needs no search and works even when the player's row is
  // not among rows.
  DataLeaderboardItem playerRow;
  std::vector<DataLeaderboardItem> rows;

  int32_t PlayerScore() const { return playerRow.score; }
  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("leagueId", leagueId)("firstAchieved", firstAchieved, Optional)("highestAchievedLeague", highestAchievedLeague,
                                                                      Optional)("startsAt", startsAt, Optional)(
        "endsAt", endsAt, Optional)("placementRewards", placementRewards, Optional)("playerRow", playerRow, Optional)(
        "rows", rows, Optional);
  }
};

struct LeagueClaim {
  RewardWrapper rewards;
  // Unset when the claim brings no new board; a board already held then has nothing to be replaced
  // with.
  std::optional<LeagueLeaderboard> leaderboard;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("rewards", rewards, json::Presence::Optional)("leaderboard", leaderboard)("inventory", inventory);
  }
};

// Answers two calls in the catalogue, "v1/api/license/level" and "v1/api/license/mission", so its
// fields have to suit both.
struct LicenseClaim {
  DataLicenseState licenseState;
  RewardWrapper rewards;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("licenseState", licenseState)("rewards", rewards, json::Presence::Optional)("inventory", inventory);
  }
};

// The key is "resourceReward", not "rewards" as in the other claims here; the field's name follows
// it.
struct CareerRewardClaim {
  RewardWrapper resourceReward;
  DataCareerState careerState;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("resourceReward", resourceReward, json::Presence::Optional)("careerState", careerState)("inventory", inventory);
  }
};

// reputationState is marked Optional yet is a plain value: when it is left out, the default-made
// state stays and the type offers no test for it.
struct ReputationClaimReward {
  RewardWrapper rewards;
  DataReputationTrackState reputationState;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("rewards", rewards, json::Presence::Optional)("reputationState", reputationState, json::Presence::Optional)(
        "inventory", inventory);
  }
};

// Carries the track itself; the player's state on it comes with LoyaltyTrackRewardClaim.
struct LoyaltyTrackData {
  DataRewardTrack track;

  void Describe(json::Fields& f) { f("track", track); }
};

struct LoyaltyTrackRewardClaim {
  RewardWrapper rewards;
  DataLoyaltyTrackState loyaltyTrackState;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("rewards", rewards, json::Presence::Optional)("loyaltyTrackState", loyaltyTrackState)("inventory", inventory);
  }
};

}  // namespace dravik::answer
