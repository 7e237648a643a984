/*
 * Applies garage points and answers questions about licence missions and the reputation track from
 * the player's records. Only the garage update changes its record; the track lookups compare a
 * score and the claimed step scores with a reward list passed in. The two lookups of a single
 * reward return pointers into that list, so it must outlive their result.
 */
#include "data/player/progress_states.h"

#include <algorithm>

namespace dravik {

void DataGarageState::UpdateState(const DataGarage& garage, int32_t gainedTokens) {
  auto& needs = garage.levelPointRequirements;
  // The level indexes the requirement list, so a level equal to its size is the last one, and
  // points gained there are dropped.
  if (garageLevel < 0 || garageLevel >= static_cast<int32_t>(needs.size())) return;
  currentGarageTokens += gainedTokens;
  // With a requirement of 100, 90 points plus 30 give the next level and 20 left. A surplus that
  // also covers the next requirement stays until another call.
  if (currentGarageTokens >= needs[garageLevel]) {
    currentGarageTokens -= needs[garageLevel];
    ++garageLevel;
  }
}

int32_t DataLicenseState::MissionsClaimedCount() const {
  return static_cast<int32_t>(
      std::count_if(missionProgress.begin(), missionProgress.end(), [](auto& m) { return m.second.claimed; }));
}

bool DataLicenseState::AllMissionsClaimed() const {
  // Only missions with a progress entry are looked at, so an empty map gives true.
  return std::all_of(missionProgress.begin(), missionProgress.end(), [](auto& m) { return m.second.claimed; });
}

int32_t DataLicenseState::GetTotalMissionClaimCount(const DataLicenseState& state, const DataLicense& license) {
  int32_t total = 0;
  int32_t current = license.GetLevelIndex(state.currentLevel);
  for (int32_t i = 0; i < current; ++i) total += static_cast<int32_t>(license.levels[i].missions.size());
  return total + state.MissionsClaimedCount();
}

CollectButtonState DataReputationTrackState::GetButtonState(int32_t currentScore, int32_t requiredScore) const {
  // Tested before the claimed list, so a step above the score shows as locked even if listed as
  // claimed.
  if (currentScore < requiredScore) return CollectButtonState::Locked;
  if (std::find(claimed.begin(), claimed.end(), requiredScore) != claimed.end()) return CollectButtonState::Collected;
  return CollectButtonState::Collectable;
}

DataReputationTrackState::Unclaimed DataReputationTrackState::GetLatestUnclaimedReward(
    int32_t currentScore, const std::vector<DataCareerRewardTrackItem>& rewards) const {
  for (auto& r : rewards)
    if (r.score <= currentScore && std::find(claimed.begin(), claimed.end(), r.score) == claimed.end())
      return {&r.reward, r.score};
  return {};
}

DataReputationTrackState::Next DataReputationTrackState::GetNextReward(
    int32_t currentScore, const std::vector<DataCareerRewardTrackItem>& rewards) {
  if (rewards.empty()) return {};
  if (currentScore < rewards[0].score) return {&rewards[0].reward, currentScore, rewards[0].score};
  // The comparison is strict: with steps at 100 and 250, a score of 100 gives 0 of 150, and 180
  // gives 80 of 150.
  for (size_t i = 1; i < rewards.size(); ++i)
    if (rewards[i].score > currentScore) {
      int32_t previous = rewards[i - 1].score;
      return {&rewards[i].reward, currentScore - previous, rewards[i].score - previous};
    }
  return {};
}

std::vector<ResourceValue> DataReputationTrackState::GetClaimedRewards(
    const std::vector<DataCareerRewardTrackItem>& rewards, ResourceType type) const {
  std::vector<ResourceValue> out;
  for (auto& r : rewards)
    if (r.reward.ID() == type && std::find(claimed.begin(), claimed.end(), r.score) != claimed.end())
      out.push_back(r.reward);
  return out;
}

}  // namespace dravik
