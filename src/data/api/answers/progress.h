// Answers of the season, league, licence, career, reputation and loyalty tracks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/rewards.h"
#include "data/common/asset_url.h"
#include "data/player/progress_states.h"
#include "data/static/reward_tracks.h"

namespace dravik::answer {

struct DataSeasonState {
  int64_t missionsExpireAt = 0;  // Unix seconds: the daily missions renew
  int32_t currentScore = 0;
  std::vector<int32_t> freeTrackUnclaimed;
  std::vector<int32_t> paidTrackUnclaimed;
  std::vector<Json> missions;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("missionsExpireAt", missionsExpireAt, Optional)("currentScore", currentScore, Optional)(
        "freeTrackUnclaimed", freeTrackUnclaimed, Optional)("paidTrackUnclaimed", paidTrackUnclaimed, Optional)(
        "missions", missions, Optional);
  }
};

// The cached season answer: where the season's document is, and the player's state in it.
struct SeasonWrapper {
  static constexpr std::string_view PRIMARY_END_POINT = "v1/api/season";
  std::optional<AssetUrl> seasonDataUrl;
  std::optional<DataSeasonState> seasonState;

  void Describe(json::Fields& f) { f("seasonDataUrl", seasonDataUrl)("seasonState", seasonState); }
};

// The season's document, fetched from the wrapper's address.
struct SeasonData {
  std::string id;
  std::string mainImageURL;
  int32_t number = 0;
  std::string seasonNameTag;
  int64_t startsAt = 0, endsAt = 0;  // Unix seconds
  std::vector<Json> seasonRewardTrack;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("id", id)("mainImageURL", mainImageURL, Optional)("number", number, Optional)(
        "seasonNameTag", seasonNameTag, Optional)("startsAt", startsAt, Optional)("endsAt", endsAt, Optional)(
        "seasonRewardTrack", seasonRewardTrack, Optional);
  }
};

struct SeasonClaimReward {
  RewardWrapper rewards;
  std::optional<DataSeasonState> seasonState;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("rewards", rewards, json::Presence::Optional)("seasonState", seasonState)("inventory", inventory);
  }
};

struct SeasonClaimMission {
  RewardWrapper rewards;
  std::optional<DataSeasonState> seasonState;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("rewards", rewards, json::Presence::Optional)("seasonState", seasonState)("inventory", inventory);
  }
};

struct DataLeaderboardItem {
  std::string publicId;
  std::string playerName;
  int32_t score = 0;
  Json extra;  // icon, car and the rest of the row

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("publicId", publicId)("playerName", playerName, Optional)("score", score, Optional)("extra", extra, Optional);
  }
};

struct DataPlacementReward {
  int32_t maxIndex = 0;
  ResourceValue reward;

  void Describe(json::Fields& f) { f("maxIndex", maxIndex)("reward", reward); }
};

struct LeagueLeaderboard {
  static constexpr std::string_view PRIMARY_END_POINT = "v1/api/league/leaderboard";
  std::string leagueId;
  bool firstAchieved = false;
  std::string highestAchievedLeague;
  int64_t startsAt = 0, endsAt = 0;  // Unix seconds
  std::vector<DataPlacementReward> placementRewards;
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
  std::optional<LeagueLeaderboard> leaderboard;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("rewards", rewards, json::Presence::Optional)("leaderboard", leaderboard)("inventory", inventory);
  }
};

struct LicenseClaim {
  DataLicenseState licenseState;
  RewardWrapper rewards;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("licenseState", licenseState)("rewards", rewards, json::Presence::Optional)("inventory", inventory);
  }
};

struct CareerRewardClaim {
  RewardWrapper resourceReward;
  DataCareerState careerState;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("resourceReward", resourceReward, json::Presence::Optional)("careerState", careerState)("inventory", inventory);
  }
};

struct ReputationClaimReward {
  RewardWrapper rewards;
  DataReputationTrackState reputationState;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("rewards", rewards, json::Presence::Optional)("reputationState", reputationState, json::Presence::Optional)(
        "inventory", inventory);
  }
};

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
