// The career: episodes of missions against named opponents, with dialogues and rewards.
#pragma once

#include <string>
#include <vector>

#include "data/common/resource_value.h"

namespace dravik {

// A single race within an episode. Track and opponent are held as text ids that nothing here
// resolves or checks.
struct DataCareerMission {
  std::string missionId;
  int32_t power = 0;
  int64_t targetTime = 0;  // ms: the race time that ghosts are chosen for
  std::string trackId;
  std::string opponentId;  // NPC id
  bool ignoreFuel = false;
  std::vector<std::string> dialogStartTags;
  std::vector<std::string> dialogEndTags;
  std::vector<ResourceValue> rewardResources;
  std::vector<ResourceValue> claimableResources;

  // These getters return references into the mission, which must not be used after the mission is
  // destroyed or moved by its episode's vector growing.
  const std::vector<std::string>& DialogStartTags() const { return dialogStartTags; }
  const std::vector<std::string>& DialogEndTags() const { return dialogEndTags; }
  const std::vector<ResourceValue>& RewardResources() const { return rewardResources; }
  const std::vector<ResourceValue>& ClaimableResources() const { return claimableResources; }

  void Describe(json::Fields& f) {
    using enum json::Presence;
    // The fuel flag and the four lists are marked Optional, so a mission may omit them; false and
    // empty are their initial values. The other five keys use the default presence.
    f("missionId", missionId)("power", power)("targetTime", targetTime)("trackId", trackId)("opponentId", opponentId)(
        "ignoreFuel", ignoreFuel, Optional)("dialogStartTags", dialogStartTags, Optional)(
        "dialogEndTags", dialogEndTags, Optional)("rewardResources", rewardResources, Optional)(
        "claimableResources", claimableResources, Optional);
  }
};

// Holds its missions by value, so copying an episode copies them all, and their order is that of
// the vector.
struct DataCareerEpisode {
  std::string episodeId;
  std::string titleTag;
  std::string subtitleTag;
  std::vector<std::string> endDialogTags;
  std::vector<DataCareerMission> missions;

  const std::string& ID() const { return episodeId; }
  const std::string& TitleTag() const { return titleTag; }
  const std::string& SubtitleTag() const { return subtitleTag; }
  const std::vector<std::string>& EndDialogTags() const { return endDialogTags; }
  const std::vector<DataCareerMission>& Missions() const { return missions; }

  // Only the closing dialogue is marked Optional; the missions key is described with the default
  // presence, even for an episode whose list is empty.
  void Describe(json::Fields& f) {
    f("episodeId", episodeId)("titleTag", titleTag)("subtitleTag", subtitleTag)(
        "endDialogTags", endDialogTags, json::Presence::Optional)("missions", missions);
  }
};

}  // namespace dravik
