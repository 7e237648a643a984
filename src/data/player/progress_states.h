// The player's progress records: garage level, licence, career position, reputation and loyalty tracks.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/enums/collect_button_state.h"
#include "data/static/garage.h"
#include "data/static/license.h"
#include "data/static/reward_tracks.h"

namespace dravik {

struct DataGarageState {
  int32_t garageLevel = 0;
  int32_t currentGarageTokens = 0;

  // Adds gained points; on reaching the level's requirement, one level up keeping the surplus. At
  // most one level per call; no change at the last level.
  void UpdateState(const DataGarage& garage, int32_t gainedTokens);

  void Describe(json::Fields& f) { f("garageLevel", garageLevel)("currentGarageTokens", currentGarageTokens); }
};

struct DataLicenseMissionState {
  int32_t progress = 0;
  bool claimed = false;

  void Describe(json::Fields& f) { f("progress", progress)("claimed", claimed); }
};

struct DataLicenseState {
  static constexpr std::string_view ENDPOINTLESS_KEY = "licenseStateEndpointless";

  std::string currentLevel;  // level id
  bool claimed = false;      // the current level's reward
  std::map<std::string, DataLicenseMissionState> missionProgress;  // by mission id

  int32_t MissionsClaimedCount() const;
  bool AllMissionsClaimed() const;
  // Every mission of the levels before the current one, plus those claimed in it.
  static int32_t GetTotalMissionClaimCount(const DataLicenseState& state, const DataLicense& license);

  void Describe(json::Fields& f) {
    f("currentLevel", currentLevel)("claimed", claimed)("missionProgress", missionProgress, json::Presence::Optional);
  }
};

struct DataCareerState {
  bool finished = false;
  std::string currentEpisode;
  std::string currentMission;
  std::vector<std::string> availableRewards;  // mission ids whose reward can be claimed

  const std::vector<std::string>& AvailableRewards() const { return availableRewards; }

  void Describe(json::Fields& f) {
    f("finished", finished)("currentEpisode", currentEpisode)("currentMission", currentMission)(
        "availableRewards", availableRewards, json::Presence::Optional);
  }
};

struct DataReputationTrackState {
  std::vector<int32_t> claimed;  // scores of the steps collected

  const std::vector<int32_t>& Claimed() const { return claimed; }
  CollectButtonState GetButtonState(int32_t currentScore, int32_t requiredScore) const;
  // The reward of the first step, in list order, reached by the score and not claimed, with its score;
  // none and -1 when there is none.
  struct Unclaimed {
    const ResourceValue* reward = nullptr;
    int32_t score = -1;
  };
  Unclaimed GetLatestUnclaimedReward(int32_t currentScore, const std::vector<DataCareerRewardTrackItem>& rewards) const;
  // The next reward to reach, with the progress towards it measured from the previous step: below the
  // first step, from 0; none and -1, -1 once no step lies above the score.
  struct Next {
    const ResourceValue* reward = nullptr;
    int32_t relativeScore = -1;
    int32_t relativeTarget = -1;
  };
  static Next GetNextReward(int32_t currentScore, const std::vector<DataCareerRewardTrackItem>& rewards);
  // The rewards of the given type of every claimed step, in track order.
  std::vector<ResourceValue> GetClaimedRewards(const std::vector<DataCareerRewardTrackItem>& rewards,
                                               ResourceType type) const;

  void Describe(json::Fields& f) { f("claimed", claimed, json::Presence::Optional); }
};

struct DataLoyaltyTrackState {
  std::string trackId;
  int32_t trackIndex = 0;  // the day claimed next, from 0
  bool canClaim = false;
  int64_t nextClaim = 0;  // Unix seconds

  void Describe(json::Fields& f) {
    f("trackId", trackId)("trackIndex", trackIndex)("canClaim", canClaim)("nextClaim", nextClaim);
  }
};

}  // namespace dravik
