// A season mission: a daily or repeatable goal that gives season points and rewards.
#pragma once

#include <string>
#include <vector>

#include "data/common/resource_value.h"

namespace dravik {

// Holds the goal's definition together with the player's progress in it. Whether it can be used or
// is done depends on the season pass, which is not stored here, so callers pass it in.
struct DataSeasonMission {
  std::string id;
  std::string nameTag, descriptionTag;  // text keys
  std::string icon;
  bool repeatable = false;
  bool requireSeasonPass = false;
  int32_t currentScore = 0;
  int32_t targetScore = 0;
  std::vector<ResourceValue> rewards;
  bool claimed = false;

  bool IsLocked(bool isSubscribed) const { return requireSeasonPass && !isSubscribed; }
  // Ignores the claimed flag, so a collected mission still counts as completed; code looking for
  // something to claim must test both, as HasClaimableMissions does.
  bool IsCompleted(bool isSubscribed) const { return !IsLocked(isSubscribed) && currentScore >= targetScore; }
  bool operator==(const DataSeasonMission&) const = default;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("id", id)("nameTag", nameTag)("descriptionTag", descriptionTag)("icon", icon, Optional)("repeatable",
                                                                                            repeatable, Optional)(
        "requireSeasonPass", requireSeasonPass, Optional)("currentScore", currentScore)("targetScore", targetScore)(
        "rewards", rewards)("claimed", claimed);
  }
};

}  // namespace dravik
