// Answers of the first-time flow and the feature tutorials.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/rewards.h"

namespace dravik::answer {

// Also the answer of validation and of the development skip.
struct FtueUpdateState {
  std::string ftueState;           // wire name
  std::vector<std::string> flags;  // the player's feature flags, whole
  RewardWrapper rewards;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("ftueState", ftueState)("flags", flags, Optional)("rewards", rewards, Optional)("inventory", inventory);
  }
};

struct MarkFeatureTutorial {
  std::vector<std::string> shownTutorials;

  void Describe(json::Fields& f) { f("shownTutorials", shownTutorials); }
};

}  // namespace dravik::answer
