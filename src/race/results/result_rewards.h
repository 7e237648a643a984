// The order and choice of the rewards a result screen lists: Reputation first, the rest in the order
// the server sent them; types kept out of reward lists are dropped.
#pragma once

#include <string>
#include <vector>

#include "data/common/resource_value.h"

namespace dravik {

// Whether reward lists leave this type out (Reputation is always shown).
bool IsHiddenRewardType(ResourceType type);
std::vector<ResourceValue> ShownRewardsInOrder(const std::vector<ResourceValue>& rewards);
// "+250", or "x2" for an item with a count in its JSON value.
std::string RewardAmountText(const ResourceValue& reward);

}  // namespace dravik
