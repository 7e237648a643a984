#include "race/results/result_rewards.h"

namespace dravik {

bool IsHiddenRewardType(ResourceType type) { return type == ResourceType::GarageToken; }

std::vector<ResourceValue> ShownRewardsInOrder(const std::vector<ResourceValue>& rewards) {
  // Reputation first; every other reward keeps the place the server gave it (a stable partition).
  std::vector<ResourceValue> shown;
  for (const auto& r : rewards)
    if (r.ID() == ResourceType::Reputation) shown.push_back(r);
  for (const auto& r : rewards)
    if (r.ID() != ResourceType::Reputation && !IsHiddenRewardType(r.ID())) shown.push_back(r);
  return shown;
}

}  // namespace dravik
