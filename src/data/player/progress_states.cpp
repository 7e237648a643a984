#include "data/player/progress_states.h"

#include <algorithm>

namespace dravik {

void DataGarageState::UpdateState(const DataGarage& garage, int32_t gainedTokens) {
  auto& needs = garage.levelPointRequirements;
  if (garageLevel < 0 || garageLevel >= static_cast<int32_t>(needs.size())) return;
  currentGarageTokens += gainedTokens;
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
  return std::all_of(missionProgress.begin(), missionProgress.end(), [](auto& m) { return m.second.claimed; });
}

int32_t DataLicenseState::GetTotalMissionClaimCount(const DataLicenseState& state, const DataLicense& license) {
  int32_t total = 0;
  int32_t current = license.GetLevelIndex(state.currentLevel);
  for (int32_t i = 0; i < current; ++i) total += static_cast<int32_t>(license.levels[i].missions.size());
  return total + state.MissionsClaimedCount();
}

CollectButtonState DataReputationTrackState::GetButtonState(int32_t currentScore, int32_t requiredScore) const {
  if (currentScore < requiredScore) return CollectButtonState::Locked;
  if (std::find(claimed.begin(), claimed.end(), requiredScore) != claimed.end()) return CollectButtonState::Collected;
  return CollectButtonState::Collectable;
}

}  // namespace dravik
