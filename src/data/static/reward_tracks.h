// Reward tracks of the static data: the reputation track (steps unlocked by reputation) and the
// daily loyalty tracks.
#pragma once

#include <string>
#include <vector>

#include "data/common/resource_value.h"

namespace dravik {

struct DataCareerRewardTrackItem {
  int32_t score = 0;  // reputation at which the step unlocks
  ResourceValue reward;

  void Describe(json::Fields& f) { f("score", score)("reward", reward); }
};

struct DataReputationTrack {
  std::vector<DataCareerRewardTrackItem> values;  // in data order

  const std::vector<DataCareerRewardTrackItem>& Items() const { return values; }
  // The number of leading steps whose score is at most the given one.
  int32_t GetReputationLevel(int32_t score) const {
    int32_t level = 0;
    while (level < static_cast<int32_t>(values.size()) && values[level].score <= score) ++level;
    return level;
  }

  void Describe(json::Fields& f) { f("values", values); }
};

struct DataLoyaltyTrackRewardItem {
  int64_t score = 0;
  ResourceValue reward;

  void Describe(json::Fields& f) { f("score", score)("reward", reward); }
};

// One loyalty track: a reward per day.
struct DataRewardTrack {
  std::string id;
  std::string imageUrl;
  float imageHeight = 0;
  std::vector<DataLoyaltyTrackRewardItem> rewards;

  const std::vector<DataLoyaltyTrackRewardItem>& Rewards() const { return rewards; }

  void Describe(json::Fields& f) {
    f("id", id)("imageUrl", imageUrl, json::Presence::Optional)("imageHeight", imageHeight, json::Presence::Optional)(
        "rewards", rewards);
  }
};

// The progression of loyalty tracks.
struct DataRewardTracks {
  std::vector<DataRewardTrack> tracks;

  std::string FirstTrackID() const { return tracks.empty() ? std::string() : tracks.front().id; }

  void Describe(json::Fields& f) { f("tracks", tracks); }
};

}  // namespace dravik
