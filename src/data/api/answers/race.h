// Answers around a race: matchmaking, ghosts, start, result and the doubled rewards.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/rewards.h"
#include "data/events/event_player_state.h"
#include "data/player/car_state.h"
#include "data/player/progress_states.h"
#include "data/race/race_results.h"

namespace dravik::answer {

struct MatchmakingParams {
  std::vector<IdValue<int32_t>> intRoomParams;
  std::vector<IdValue<std::string>> stringRoomParams;
  std::string sqlFilter;  // the lobby filter
  int32_t maxWait = 0;    // s before the room fills with ghosts
  std::string trackId;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("intRoomParams", intRoomParams, Optional)("stringRoomParams", stringRoomParams, Optional)(
        "sqlFilter", sqlFilter, Optional)("maxWait", maxWait)("trackId", trackId);
  }
};

struct GhostQuery {
  std::vector<std::string> ghostUrls;  // absolute; possibly none

  const std::vector<std::string>& GhostUrls() const { return ghostUrls; }
  void Describe(json::Fields& f) { f("ghostUrls", ghostUrls, json::Presence::Optional); }
};

struct RaceStart {
  RewardWrapper rewards;                 // perks that fire at the start
  std::optional<DataCarState> carState;  // the car after the race's fuel

  const DataPerkActivation* GetTriggeredPerk(ResourceType type) const { return rewards.GetTriggeredPerk(type); }
  void Describe(json::Fields& f) { f("rewards", rewards, json::Presence::Optional)("carState", carState); }
};

struct RaceResult {
  RewardWrapper rewards;
  std::optional<bool> canDoubleRewards;
  std::optional<DataVPResult> victoryPoints;
  std::optional<DataRankingResult> ranking;
  std::optional<Json> teamProgress;  // the team board's progress; present when the race moved it
  std::optional<float> missionProgressAdMultiplier;
  std::optional<DataEventPlayerState> eventState;
  std::vector<Json> gainedTicketFragments;
  std::map<std::string, std::string> customEventData;
  // The player's state after the race, as far as the race changed it.
  std::optional<DataInventory> inventory;
  std::optional<DataCarState> carState;
  std::optional<DataCareerState> careerState;
  std::optional<DataLicenseState> licenseState;
  std::optional<std::string> ftueState;
  std::optional<std::vector<std::string>> flags;

  const std::vector<ResourceValue>& RewardResources() const { return rewards.rewards; }
  bool CanDoubleRewards() const { return canDoubleRewards.value_or(false); }
  const DataPerkActivation* GetTriggeredPerk(ResourceType type) const { return rewards.GetTriggeredPerk(type); }

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("rewards", rewards, Optional)("canDoubleRewards", canDoubleRewards)("victoryPoints", victoryPoints)(
        "ranking", ranking)("teamProgress", teamProgress)("missionProgressAdMultiplier", missionProgressAdMultiplier)(
        "eventState", eventState)("gainedTicketFragments", gainedTicketFragments, Optional)(
        "customEventData", customEventData, Optional)("inventory", inventory)("carState", carState)(
        "careerState", careerState)("licenseState", licenseState)("ftueState", ftueState)("flags", flags);
  }
};

struct RaceDouble {
  RewardWrapper rewards;  // the extra half
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) { f("rewards", rewards, json::Presence::Optional)("inventory", inventory); }
};

}  // namespace dravik::answer
