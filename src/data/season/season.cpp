/*
 * Answers what a player can reach or collect on the season track and in its missions. The
 * definition supplies steps and rewards, while the player's state holds the points and, per
 * column, the scores still to collect. Nothing here changes either of them; collecting shows up
 * only as a score gone from an unclaimed list.
 */
#include "data/season/season.h"

#include <algorithm>

namespace dravik {

SeasonNextReward SeasonData::GetNextReward(bool isSubscribed, int32_t currentPoints) const {
  auto& track = seasonRewardTrack;
  if (track.empty()) return {};
  if (currentPoints < track[0].score) return {track[0].Reward(isSubscribed), currentPoints, track[0].score};
  // Relies on ascending scores. With steps at 50 and 120, 70 points give 20 of 70.
  for (size_t i = 1; i < track.size(); ++i)
    if (track[i].score > currentPoints) {
      int32_t previous = track[i - 1].score;
      return {track[i].Reward(isSubscribed), currentPoints - previous, track[i].score - previous};
    }
  return {};
}

std::optional<ResourceValue> SeasonData::GetRewardForScore(int32_t score, bool isPaid) const {
  for (auto& step : seasonRewardTrack)
    if (step.score == score) return step.Reward(isPaid);
  return std::nullopt;
}

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The last entry of the list that is at most the score; -1 when none.
int32_t LastReached(const std::vector<int32_t>& unclaimed, int32_t score) {
  int32_t found = -1;
  for (int32_t s : unclaimed)
    if (s <= score) found = s;
  return found;
}

}  // namespace

CollectButtonState DataSeasonState::GetButtonState(int32_t requiredScore, bool isPaid) const {
  if (currentScore < requiredScore) return CollectButtonState::Locked;
  // A reached score missing from the column's list counts as collected, even when no step has that
  // score.
  return Contains(isPaid ? paidTrackUnclaimed : freeTrackUnclaimed, requiredScore) ? CollectButtonState::Collectable
                                                                                   : CollectButtonState::Collected;
}

SeasonUnclaimedReward DataSeasonState::GetLatestUnclaimedReward(bool isSubscribed) const {
  int32_t free = LastReached(freeTrackUnclaimed, currentScore);
  int32_t paid = isSubscribed ? LastReached(paidTrackUnclaimed, currentScore) : -1;
  // Needed before the comparison below, where -1 against -1 would report a paid reward.
  if (free < 0 && paid < 0) return {};
  // Free 300 and paid 200 give 300, free; 200 in both gives 200, paid.
  return {std::max(free, paid), paid >= free};
}

const DataSeasonMission* DataSeasonState::GetMissionData(std::string_view id) const {
  for (auto& m : missions)
    if (m.id == id) return &m;
  return nullptr;
}

bool DataSeasonState::HasClaimableMissions(bool isSubscribed, int64_t currentTime) const {
  // Missions can still be claimed in the exact second of expiry.
  if (currentTime > missionsExpireAt) return false;
  for (auto& m : missions)
    if (!m.claimed && m.IsCompleted(isSubscribed)) return true;
  return false;
}

bool DataSeasonState::HasClaimableRewards(bool isSubscribed) const {
  if (LastReached(freeTrackUnclaimed, currentScore) >= 0) return true;
  return isSubscribed && LastReached(paidTrackUnclaimed, currentScore) >= 0;
}

}  // namespace dravik
