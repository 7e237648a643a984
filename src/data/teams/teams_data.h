// The team competition: tiers of mission boards with their loot boxes, and the season-end rewards.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/common/resource_value.h"
#include "data/enums/team_enums.h"
#include "data/player/account_records.h"

namespace dravik {

// One mission on a board. The car conditions are plain strings, so an empty string is what stands
// for no condition.
struct DataTeamsMission {
  int32_t missionId = 0;
  std::string challenge;
  std::string icon;
  int32_t target = 0;
  std::string car, carTier, carRarity, manufacturer;  // the mission's car conditions, empty when free
  std::string rewardId;

  // The icon and the four car conditions are marked Optional, matching their empty defaults; the
  // other keys carry no such mark.
  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("missionId", missionId)("challenge", challenge)("icon", icon, Optional)("target", target)("car", car, Optional)(
        "carTier", carTier, Optional)("carRarity", carRarity, Optional)("manufacturer", manufacturer, Optional)(
        "rewardId", rewardId);
  }
};

struct DataTeamsRewardLootbox {
  std::string lootboxType;  // "CompleteMissions" or "CompleteBoard"
  int32_t missionsTargetCount = 0;
  std::string rewardId;
  int32_t tier = 0;
  std::string visualizationId;

  // Parses the string anew on each call, so the text stays the only stored form and the two can't
  // disagree.
  TeamsLootboxType LootboxTypeMapped() const { return ParseEnum<TeamsLootboxType>(lootboxType); }

  void Describe(json::Fields& f) {
    f("lootboxType", lootboxType)("missionsTargetCount", missionsTargetCount)("rewardId", rewardId)("tier", tier)(
        "visualizationId", visualizationId);
  }
};

struct DataTeamsBoard {
  int32_t boardId = 0;
  std::vector<DataTeamsMission> missions;
  std::vector<DataTeamsRewardLootbox> rewardLootboxes;

  // The pointer refers to an element of missions, so it is valid only while that vector is neither
  // changed nor destroyed. With duplicate ids the first mission wins; an unknown id gives null.
  const DataTeamsMission* FindMission(int32_t missionId) const {
    for (auto& m : missions)
      if (m.missionId == missionId) return &m;
    return nullptr;
  }

  void Describe(json::Fields& f) { f("boardId", boardId)("missions", missions)("rewardLootboxes", rewardLootboxes); }
};

struct DataTeamsTier {
  int32_t tier = 0;
  int32_t missionPointValue = 0;
  std::string name;
  std::vector<DataTeamsBoard> boards;
  ResourceValue missionReward;

  void Describe(json::Fields& f) {
    f("tier", tier)("missionPointValue", missionPointValue)("name", name)("boards", boards)("missionReward",
                                                                                           missionReward);
  }
};

// One band of final positions. It stores only its last position; the first follows from the tier
// before it. With maxima 1, 3 and 10, the bands are 1, 2-3 and 4-10.
struct DataTeamsSeasonEndTier {
  int32_t maxLeaderboardPosition = 0;
  std::string badgeId;
  std::vector<ResourceValue> resourceRewards;

  void Describe(json::Fields& f) {
    f("maxLeaderboardPosition", maxLeaderboardPosition)("badgeId", badgeId)("resourceRewards", resourceRewards);
  }
};

struct TeamsSeasonEnd {
  int32_t minDaysInTeam = 0;
  std::vector<DataTeamsSeasonEndTier> tiers;  // ascending positions

  // Reads only the last tier, which is why the tiers must be in ascending order. Without tiers the
  // result is 0, so IsRewardedPosition rejects every position.
  int32_t LowestRewardedPosition() const { return tiers.empty() ? 0 : tiers.back().maxLeaderboardPosition; }
  bool IsRewardedPosition(int32_t position) const { return position >= 1 && position <= LowestRewardedPosition(); }
  // Takes the first tier whose maximum reaches the position: with maxima 1, 3 and 10, position 2
  // gives the tier of 3 and position 11 gives null. Positions below 1 match the first tier too, so
  // check IsRewardedPosition when the position may be unranked.
  const DataTeamsSeasonEndTier* GetTierDataByPosition(int32_t position) const {
    for (auto& t : tiers)
      if (t.maxLeaderboardPosition >= position) return &t;
    return nullptr;
  }
  // For each position from 1 to LowestRewardedPosition, the rewards of its tier (index = position - 1).
  std::vector<std::vector<ResourceValue>> GetPlacementRewards() const {
    // Tiers are expanded into single positions: maxima 1 and 3 give three entries, the last two
    // holding equal copies of the second tier's rewards.
    std::vector<std::vector<ResourceValue>> out;
    for (int32_t p = 1; p <= LowestRewardedPosition(); ++p) {
      auto* tier = GetTierDataByPosition(p);
      out.push_back(tier ? tier->resourceRewards : std::vector<ResourceValue>{});
    }
    return out;
  }

  // An earned badge of that season is marked claimed.
  static bool IsBadgeClaimed(const std::vector<DataTeamSeasonBadges>& earned, int32_t season) {
    // A missing isClaimed counts as unclaimed, and the search goes on past an unclaimed entry in
    // case another one of the same season is claimed.
    for (auto& b : earned)
      if (b.seasonNumber == season && b.isClaimed.value_or(false)) return true;
    return false;
  }

  void Describe(json::Fields& f) { f("minDaysInTeam", minDaysInTeam)("tiers", tiers); }
};

struct TeamsData {
  std::vector<DataTeamsTier> tiers;
  TeamsSeasonEnd seasonEnd;

  const DataTeamsTier* GetTier(int32_t tierId) const {
    for (auto& t : tiers)
      if (t.tier == tierId) return &t;
    return nullptr;
  }
  // Board ids are matched only inside the given tier, so both ids are needed to name a board. An
  // unknown tier and an unknown board both give null.
  const DataTeamsBoard* GetBoard(int32_t tierId, int32_t boardId) const {
    if (auto* t = GetTier(tierId))
      for (auto& b : t->boards)
        if (b.boardId == boardId) return &b;
    return nullptr;
  }

  void Describe(json::Fields& f) { f("tiers", tiers)("seasonEnd", seasonEnd); }
};

}  // namespace dravik
