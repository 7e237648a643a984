#include "race/results/result_rewards.h"

#include <algorithm>

namespace dravik {

bool IsHiddenRewardType(ResourceType type) { return type == ResourceType::GarageToken; }

std::vector<ResourceValue> ShownRewardsInOrder(const std::vector<ResourceValue>& rewards) {
  std::vector<ResourceValue> shown;
  for (const auto& r : rewards)
    if (r.ID() == ResourceType::Reputation || !IsHiddenRewardType(r.ID())) shown.push_back(r);
  // Reputation first; a partition keeps every other reward where the server put it.
  std::stable_partition(shown.begin(), shown.end(), [](const ResourceValue& r) { return r.ID() == ResourceType::Reputation; });
  return shown;
}

}  // namespace dravik
