// The season: its definition (a points track with a free and a paid reward per step) and the
// player's state in it (points, unclaimed steps per column, missions).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/common/asset_url.h"
#include "data/enums/collect_button_state.h"
#include "data/season/season_mission.h"

namespace dravik {

struct DataSeasonRewardTrackItem {
  int32_t score = 0;
  std::optional<ResourceValue> freeReward;
  std::optional<ResourceValue> paidReward;

  const std::optional<ResourceValue>& Reward(bool paid) const { return paid ? paidReward : freeReward; }

  void Describe(json::Fields& f) { f("score", score)("freeReward", freeReward)("paidReward", paidReward); }
};

// A step's reward with the player's progress toward it.
struct SeasonNextReward {
  std::optional<ResourceValue> reward;
  int32_t relativeScore = -1;   // points since the previous step
  int32_t relativeTarget = -1;  // points from the previous step to this one
};

// The season definition document.
struct SeasonData {
  std::string id;
  std::string mainImageURL;
  int32_t number = 0;
  std::string seasonNameTag;
  int64_t startsAt = 0, endsAt = 0;  // Unix seconds
  std::vector<DataSeasonRewardTrackItem> seasonRewardTrack;  // ascending scores

  const std::vector<DataSeasonRewardTrackItem>& SeasonRewardTrack() const { return seasonRewardTrack; }
  // The last step's score; 0 for an empty track.
  int32_t TargetScore() const { return seasonRewardTrack.empty() ? 0 : seasonRewardTrack.back().score; }
  // The next step above the points (the paid column's reward with the pass, else the free one).
  SeasonNextReward GetNextReward(bool isSubscribed, int32_t currentPoints) const;
  // The paid or free reward of the step with exactly that score.
  std::optional<ResourceValue> GetRewardForScore(int32_t score, bool isPaid) const;

  void Describe(json::Fields& f) {
    f("id", id)("mainImageURL", mainImageURL, json::Presence::Optional)("number", number)("seasonNameTag",
                                                                                          seasonNameTag)(
        "startsAt", startsAt)("endsAt", endsAt)("seasonRewardTrack", seasonRewardTrack);
  }
};

struct SeasonUnclaimedReward {
  int32_t score = -1;  // -1 when there is none
  bool paid = false;
};

// The player's season state.
struct DataSeasonState {
  int64_t missionsExpireAt = 0;  // Unix seconds: the daily missions renew
  int32_t currentScore = 0;
  std::vector<int32_t> freeTrackUnclaimed;  // step scores not yet collected
  std::vector<int32_t> paidTrackUnclaimed;
  std::vector<DataSeasonMission> missions;

  CollectButtonState GetButtonState(int32_t requiredScore, bool isPaid) const;
  // The latest reached, unclaimed step of the free column and (with the pass) the paid one; paid
  // wins a tie.
  SeasonUnclaimedReward GetLatestUnclaimedReward(bool isSubscribed) const;
  const DataSeasonMission* GetMissionData(std::string_view id) const;
  bool HasClaimableMissions(bool isSubscribed, int64_t currentTime) const;
  bool HasClaimableRewards(bool isSubscribed) const;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("missionsExpireAt", missionsExpireAt)("currentScore", currentScore)("freeTrackUnclaimed", freeTrackUnclaimed,
                                                                          Optional)(
        "paidTrackUnclaimed", paidTrackUnclaimed, Optional)("missions", missions, Optional);
  }
};

}  // namespace dravik
