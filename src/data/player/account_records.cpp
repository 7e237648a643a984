/*
 * Picks, counts and filters a player's team season badges in single passes over the list.
 */
#include "data/player/account_records.h"

namespace dravik {

// Null for an empty list; otherwise the pointer refers into badges and lasts only as long as that
// vector is unchanged.
const DataTeamSeasonBadges* DataTeamSeasonBadges::GetBestBadge(const std::vector<DataTeamSeasonBadges>& badges) {
  const DataTeamSeasonBadges* best = nullptr;
  for (auto& b : badges)
    if (!best || b.leaderboardPosition < best->leaderboardPosition) best = &b;
  return best;
}

std::vector<std::pair<std::string, int32_t>> DataTeamSeasonBadges::MapEarnedBadges(
    const std::vector<DataTeamSeasonBadges>& badges) {
  std::vector<std::pair<std::string, int32_t>> counts;
  for (auto& b : badges) {
    auto it = std::find_if(counts.begin(), counts.end(), [&](auto& c) { return c.first == b.badgeId; });
    if (it == counts.end()) counts.emplace_back(b.badgeId, 1);
    else ++it->second;
  }
  return counts;
}

std::vector<DataTeamSeasonBadges> DataTeamSeasonBadges::GetUnclaimedBadges(const std::vector<DataTeamSeasonBadges>& badges) {
  std::vector<DataTeamSeasonBadges> unclaimed;
  // A badge without the isClaimed field is skipped, not treated as unclaimed.
  for (auto& b : badges)
    if (b.isClaimed.has_value() && !*b.isClaimed) unclaimed.push_back(b);
  return unclaimed;
}

}  // namespace dravik
