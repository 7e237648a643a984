#include "race/results/result_rewards.h"

#include "frontend/widgets/resources/resource_util.h"
#include "toolbox/json_fields.h"

namespace dravik {

bool IsHiddenRewardType(ResourceType type) {
  return type != ResourceType::Reputation && ResourceUtil::IsHiddenType(type);
}

std::vector<ResourceValue> ShownRewardsInOrder(const std::vector<ResourceValue>& rewards) {
  // Reputation first; every other reward keeps the place the server gave it (a stable partition).
  std::vector<ResourceValue> shown;
  for (const auto& r : rewards)
    if (r.ID() == ResourceType::Reputation) shown.push_back(r);
  for (const auto& r : rewards)
    if (r.ID() != ResourceType::Reputation && !IsHiddenRewardType(r.ID())) shown.push_back(r);
  return shown;
}

std::string RewardAmountText(const ResourceValue& reward) {
  // A box's value names the box: one of them.
  if (reward.ID() == ResourceType::LootboxClosed || reward.ID() == ResourceType::LootboxOpen) return "x1";
  if (auto item = json::Parse<IdValue<int32_t>>(reward.value, false, nullptr))
    return "x" + std::to_string(item->value);
  return "+" + std::to_string(reward.ValueAsInteger());
}

}  // namespace dravik
