// League standings: leaderboard rows and the rewards by placement, with the helpers the league
// screens use to place the player among the rows.
#pragma once

#include <string>
#include <vector>

#include "data/common/player_icon.h"
#include "data/common/resource_value.h"

namespace dravik {

struct DataLeaderboardItem {
  std::string publicId;
  std::string playerName;
  int32_t score = 0;
  DataPlayerIcon playerIcon;

  bool operator==(const DataLeaderboardItem&) const = default;

  void Describe(json::Fields& f) {
    f("publicId", publicId)("playerName", playerName)("score", score)("playerIcon", playerIcon,
                                                                      json::Presence::Optional);
  }
};

struct DataPlacementReward {
  int32_t maxIndex = 0;  // the last 0-based row index the reward applies to
  ResourceValue reward;

  void Describe(json::Fields& f) { f("maxIndex", maxIndex)("reward", reward); }
};

// Sorts the rewards by rising maxIndex, as the screens expect them.
void SortPlacementRewards(std::vector<DataPlacementReward>& rewards);
// The first reward (by rising maxIndex) whose maxIndex + 1 reaches the 1-based placement; null when none.
const ResourceValue* GetPlacementReward(const std::vector<DataPlacementReward>& rewards, int32_t placement);
// Puts the player's row in place of the row with its public id (appended when absent), sorts the
// rows by falling score and returns the player's 0-based index.
int32_t UpdateAndGetRows(std::vector<DataLeaderboardItem>& rows, const DataLeaderboardItem& playerRow);

}  // namespace dravik
