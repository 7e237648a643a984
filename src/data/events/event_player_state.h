// The player's state in one timed event: event resources, tickets, claims and the result per phase.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/common/generating_inventory_value.h"
#include "data/common/resource_value.h"

namespace dravik {

// Keys of an event state's custom data; arrays are texts joined by '|', items by ';'.
struct DataEventCustomKeys {
  static constexpr std::string_view LEVEL_NUMBER = "level_number";
  static constexpr std::string_view STREAK_BONUS = "streak_bonus";
  static constexpr std::string_view DURABILITY = "durability";
  static constexpr std::string_view DURABILITY_CHANGE = "durability_change";
  static constexpr char ARRAY_SEPARATOR = '|';
  static constexpr char ITEM_SEPARATOR = ';';
};

struct DataEventPhaseState {
  std::string id;
  int32_t bestTimeMillis = 0;
  bool claimed = false;
  int32_t percentile = 0;  // the player's rank as a top percentage
  std::map<std::string, int32_t> leaderboardEntries;  // board id -> the player's race time, ms

  bool HasResult() const { return bestTimeMillis > 0; }

  void Describe(json::Fields& f) {
    f("id", id)("bestTimeMillis", bestTimeMillis)("claimed", claimed)("percentile", percentile)(
        "leaderboardEntries", leaderboardEntries, json::Presence::Optional);
  }
};

struct DataEventPlayerState {
  std::string id;  // the event id
  std::vector<ResourceValue> resources;
  std::vector<ResourceValue> totalResources;
  GeneratingInventoryValue ticketCount;
  int32_t ticketFragments = 0;
  int32_t extraClaims = 0;
  bool newBestTime = false;
  std::map<std::string, int32_t> claimed;  // reward id -> times claimed
  std::vector<DataEventPhaseState> phases;
  std::map<std::string, std::string> customData;

  // The phase's state; the first one for an empty id; none without a match.
  const DataEventPhaseState* GetPhaseState(std::string_view phaseId) const;
  const DataEventPhaseState* LatestClaimedPhaseState() const;
  int64_t GetResourceCount(ResourceType type, bool total) const;
  int32_t GetClaimedRewardCount(const std::string& rewardId) const;
  bool HasCustomData(const std::vector<std::string>& keys) const;
  // -1 when missing or not a number.
  int32_t ReadCustomInteger(const std::string& key) const;
  // The text split at '|' into integers; none when missing or malformed.
  std::optional<std::vector<int32_t>> ReadCustomIntegerArray(const std::string& key) const;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("id", id)("resources", resources, Optional)("totalResources", totalResources, Optional)(
        "ticketCount", ticketCount)("ticketFragments", ticketFragments, Optional)("extraClaims", extraClaims, Optional)(
        "newBestTime", newBestTime, Optional)("claimed", claimed, Optional)("phases", phases, Optional)(
        "customData", customData, Optional);
  }
};

}  // namespace dravik
