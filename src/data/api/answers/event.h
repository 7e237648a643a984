// Answers of timed events.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/rewards.h"
#include "data/events/event_definition.h"
#include "data/events/event_player_state.h"

namespace dravik::answer {

// The cached event list. Lives about a minute in the cache.
struct GetEvents {
  // Equals the path of the GetEvents row in the catalogue. FindCall compares whole strings, so a
  // change here has to be made there too.
  static constexpr std::string_view PRIMARY_END_POINT = "v1/api/event";
  std::vector<DataEvent> events;

  // The events that end after the server time; none while the time is unknown (negative).
  std::vector<DataEvent> ActiveEvents(int64_t serverTime) const {
    // Holds copies, so the result stays valid when the event list is replaced. Only the end is
    // tested, so being in the result doesn't prove that an event has begun.
    std::vector<DataEvent> active;
    // Without this return, a time of -1 would lie before every ordinary endTime and let all events
    // through.
    if (serverTime < 0) return active;
    // The end is exclusive: with endTime 1000 an event is active at 999 and gone at 1000.
    for (auto& e : events)
      if (e.endTime > serverTime) active.push_back(e);
    return active;
  }
  void Describe(json::Fields& f) { f("events", events, json::Presence::Optional); }
};

struct EventRegistered {
  DataEventPlayerState eventState;

  void Describe(json::Fields& f) { f("eventState", eventState); }
};

// The key is "reward" here but "rewards" in EventClaimPhase, so the two can't share one Describe.
struct EventClaimReward {
  DataEventPlayerState eventState;
  RewardWrapper reward;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("eventState", eventState)("reward", reward, json::Presence::Optional)("inventory", inventory);
  }
};

struct EventLeaderboard {
  std::string eventId;
  std::string boardId;
  std::vector<DataEventLeaderboardEntry> entries;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("eventId", eventId, Optional)("boardId", boardId, Optional)("entries", entries, Optional);
  }
};

// When inventory is missing, cost is what the client takes from the cached holdings; when it is
// present, the lists in it already include the payment.
struct EventPurchaseTicket {
  DataEventPlayerState eventState;
  std::optional<ResourceValue> cost;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) { f("eventState", eventState)("cost", cost)("inventory", inventory); }
};

// Has no cost field, so a change of holdings can reach the client only through inventory.
struct EventPurchaseCustom {
  DataEventPlayerState eventState;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) { f("eventState", eventState)("inventory", inventory); }
};

struct EventPurchaseRewardTrack {
  DataEventPlayerState eventState;
  std::optional<ResourceValue> cost;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) { f("eventState", eventState)("cost", cost)("inventory", inventory); }
};

struct EventClaimPhase {
  DataEventPlayerState eventState;
  RewardWrapper rewards;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("eventState", eventState)("rewards", rewards, json::Presence::Optional)("inventory", inventory);
  }
};

}  // namespace dravik::answer
