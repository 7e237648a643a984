// Small records of the player's account: season pass, region, advert availability, team badges and
// the statistics analytics report.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "toolbox/json_fields.h"

namespace dravik {

// The season pass.
struct DataSubscription {
  std::string id;
  int64_t expiryTime = 0;  // Unix seconds

  bool IsActive(int64_t currentTime) const { return currentTime < expiryTime; }

  void Describe(json::Fields& f) { f("id", id)("expiryTime", expiryTime); }
};

struct DataActiveRegion {
  std::string isoCountryCode;

  void Describe(json::Fields& f) { f("isoCountryCode", isoCountryCode); }
};

// Whether an advert placement may be watched now.
struct DataAdState {
  std::string placement;
  bool available = true;

  void Describe(json::Fields& f) { f("placement", placement)("available", available); }
};

// A badge a team earned at a season's end.
struct DataTeamSeasonBadges {
  std::string badgeId;
  int64_t createdAt = 0;  // Unix seconds
  int32_t leaderboardPosition = 0;
  int32_t seasonNumber = 0;
  std::optional<bool> isClaimed;  // present and false: not yet claimed

  // The smallest leaderboard position, the first on ties.
  static const DataTeamSeasonBadges* GetBestBadge(const std::vector<DataTeamSeasonBadges>& badges);
  // Badge counts by id, in order of first appearance.
  static std::vector<std::pair<std::string, int32_t>> MapEarnedBadges(const std::vector<DataTeamSeasonBadges>& badges);
  static std::vector<DataTeamSeasonBadges> GetUnclaimedBadges(const std::vector<DataTeamSeasonBadges>& badges);

  void Describe(json::Fields& f) {
    f("badgeId", badgeId)("createdAt", createdAt)("leaderboardPosition", leaderboardPosition)(
        "seasonNumber", seasonNumber)("isClaimed", isClaimed);
  }
};

struct DataPlayerStatistics {
  int32_t purchaseCount = 0;
  int32_t lifetimeValueCents = 0;  // estimated, US cents
  int32_t multiplayerRacesFinished = 0;
  int32_t multiplayerRacesWon = 0;
  std::optional<std::string> highestLeague;
  int32_t earnedBlueprints = 0;
  int32_t customizationsSet = 0;
  std::optional<int64_t> totalCash;
  std::optional<int64_t> totalGold;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("purchaseCount", purchaseCount, Optional)("lifetimeValueCents", lifetimeValueCents, Optional)(
        "multiplayerRacesFinished", multiplayerRacesFinished, Optional)("multiplayerRacesWon", multiplayerRacesWon,
                                                                        Optional)("highestLeague", highestLeague)(
        "earnedBlueprints", earnedBlueprints, Optional)("customizationsSet", customizationsSet, Optional)(
        "totalCash", totalCash)("totalGold", totalGold);
  }
};

}  // namespace dravik
