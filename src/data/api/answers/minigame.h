// Answers of the mini-game; each carries the game's new state.
#pragma once

#include <optional>

#include "data/api/answers/rewards.h"
#include "data/player/zelva_state.h"

namespace dravik::answer {

// The cost counts only when inventory is missing; taking it off a delivered inventory as well
// would charge the player twice.
struct ZelvaStart {
  DataZelvaState state;
  std::optional<ResourceValue> cost;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) { f("state", state)("cost", cost)("inventory", inventory); }
};

// Carries no cost, rewards or inventory, so it gives the client no reason to touch the cached
// holdings. It wraps DataZelvaState, and the catalogue names the wrapper.
struct ZelvaState {
  DataZelvaState state;

  void Describe(json::Fields& f) { f("state", state); }
};

struct ZelvaRetry {
  DataZelvaState state;
  std::optional<ResourceValue> cost;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) { f("state", state)("cost", cost)("inventory", inventory); }
};

// Without an inventory the client adds the rewards itself.
struct ZelvaClaim {
  DataZelvaState state;
  RewardWrapper rewards;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("state", state)("rewards", rewards, json::Presence::Optional)("inventory", inventory);
  }
};

struct ZelvaGiveUp {
  DataZelvaState state;

  void Describe(json::Fields& f) { f("state", state); }
};

}  // namespace dravik::answer
