/*
 * Orders league rows and rewards and finds the player's place among them. GetPlacementReward stops
 * at the first match, so the rewards must have gone through SortPlacementRewards before.
 */
#include "data/leagues/league_leaderboard.h"

#include <algorithm>

namespace dravik {

void SortPlacementRewards(std::vector<DataPlacementReward>& rewards) {
  std::sort(rewards.begin(), rewards.end(),
                   [](const DataPlacementReward& a, const DataPlacementReward& b) { return a.maxIndex < b.maxIndex; });
}

const ResourceValue* GetPlacementReward(const std::vector<DataPlacementReward>& rewards, int32_t placement) {
  // With maxIndex 0, 2 and 9, placement 3 gets the second reward (2 + 1 >= 3) and placement 11
  // gets none.
  for (auto& r : rewards)
    if (r.maxIndex + 1 >= placement) return &r.reward;
  return nullptr;
}

int32_t UpdateAndGetRows(std::vector<DataLeaderboardItem>& rows, const DataLeaderboardItem& playerRow) {
  auto same = [&](const DataLeaderboardItem& r) { return r.publicId == playerRow.publicId; };
  auto it = std::find_if(rows.begin(), rows.end(), same);
  if (it != rows.end())
    *it = playerRow;
  else
    rows.push_back(playerRow);
  std::sort(rows.begin(), rows.end(),
                   [](const DataLeaderboardItem& a, const DataLeaderboardItem& b) { return a.score > b.score; });
  // Searched again because sorting moved the row; the order among equal scores is unspecified.
  return static_cast<int32_t>(std::find_if(rows.begin(), rows.end(), same) - rows.begin());
}

}  // namespace dravik
