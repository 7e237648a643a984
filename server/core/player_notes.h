// What the server keeps of a player beside the state it sends: its messages, the race in progress,
// the last race's rewards (for doubling), the first-time-flow steps already rewarded and the
// store's counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/common/resource_value.h"

namespace dravik::server {

struct ServerMessage {
  std::string id;
  std::string titleTag;
  std::string textTag;
  std::string imageAddress;  // a picture's asset address or web URL; may be empty
  std::vector<ResourceValue> rewards;
  int64_t sent = 0;  // Unix seconds
  bool delivered = false;

  void Describe(json::Fields& f) {
    f("id", id)("titleTag", titleTag)("textTag", textTag)("imageAddress", imageAddress, json::Presence::Optional)(
        "rewards", rewards)("sent", sent)("delivered", delivered);
  }
};

struct RaceInProgress {
  std::string raceId;
  std::string trackId;
  std::string carId;
  std::string gameMode;
  std::string gameModeParameter;
  int64_t started = 0;

  void Describe(json::Fields& f) {
    f("raceId", raceId)("trackId", trackId)("carId", carId)("gameMode", gameMode)(
        "gameModeParameter", gameModeParameter)("started", started);
  }
};

// The store's counts: purchases of an offer in one period, and refreshes of a tab in one period.
struct StoreCount {
  std::string id;      // offer or tab id
  int64_t period = 0;  // the period's number (see StorePeriod)
  int32_t count = 0;

  void Describe(json::Fields& f) { f("id", id)("period", period)("count", count); }
};

struct PlayerNotes {
  std::vector<ServerMessage> messages;
  std::optional<RaceInProgress> race;
  std::vector<ResourceValue> lastRaceRewards;
  bool lastRaceDoubled = true;  // nothing to double before the first race
  std::vector<std::string> rewardedFtueStates;
  int64_t racesStarted = 0;
  std::vector<StoreCount> storePurchases;
  std::vector<StoreCount> storeRefreshes;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("messages", messages, Optional)("race", race)("lastRaceRewards", lastRaceRewards, Optional)(
        "lastRaceDoubled", lastRaceDoubled, Optional)("rewardedFtueStates", rewardedFtueStates, Optional)(
        "racesStarted", racesStarted, Optional)("storePurchases", storePurchases, Optional)(
        "storeRefreshes", storeRefreshes, Optional);
  }
};

}  // namespace dravik::server
