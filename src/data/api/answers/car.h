// Answers about cars and mentors.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/rewards.h"
#include "data/player/car_state.h"
#include "data/player/mentor_state.h"
#include "data/player/progress_states.h"

namespace dravik::answer {

// The garage changes as the server applied them.
struct CarModifications {
  // A plain vector has no absent state, so an empty carStates can't be told from a list the server
  // left out; the two optionals below can.
  std::vector<DataCarState> carStates;
  std::optional<DataInventory> inventory;
  std::optional<DataGarageState> garageState;

  void Describe(json::Fields& f) {
    f("carStates", carStates, json::Presence::Optional)("inventory", inventory)("garageState", garageState);
  }
};

// Take the unlocked car from carState.id, not from selectedCarID: that one is marked Optional and
// may stay empty.
struct UnlockCar {
  std::string selectedCarID;
  DataCarState carState;  // carState.id is the unlocked car
  std::optional<DataGarageState> garageState;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("selectedCarID", selectedCarID, json::Presence::Optional)("carState", carState)("garageState", garageState)(
        "inventory", inventory);
  }
};

struct ClaimCarRankingReward {
  std::string carId;
  std::string rewardId;
  RewardWrapper rewards;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("carId", carId)("rewardId", rewardId)("rewards", rewards, json::Presence::Optional)("inventory", inventory);
  }
};

// The inventory is a plain value here, not a std::optional as in the other answers about cars, so
// there is nothing to test on the field itself; look at the three optional lists inside it.
struct LevelUpMentor {
  std::vector<DataMentorState> mentors;
  DataInventory inventory;

  void Describe(json::Fields& f) { f("mentors", mentors)("inventory", inventory, json::Presence::Optional); }
};

struct FuelPurchase {
  DataCarState carState;  // with its refilled fuel
  std::optional<DataInventory> inventory;
  // Kept as raw JSON, so its content is not checked when the answer is read.
  std::optional<Json> adState;

  void Describe(json::Fields& f) { f("carState", carState)("inventory", inventory)("adState", adState); }
};

}  // namespace dravik::answer
