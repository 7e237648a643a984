/*
 * Turns the closed loot boxes in a reward list into opened ones, in place, so the list keeps its
 * length and order. Each slot makes one weighted draw, and the drop drawn becomes a reward with a
 * random amount, or nothing. The rolled box travels as JSON in the reward's value, which is parsed
 * again when the box is read.
 */
#include "server/calls/lootbox_rules.h"

#include <algorithm>

namespace dravik::server {
namespace {

const DataLootboxDrop* Draw(const DataLootboxSlot& slot, Random& random) {
  int64_t total = 0;
  for (auto& d : slot.drops) total += std::max(0, d.weight);
  if (total <= 0) return nullptr;
  // Walks the weights until the pick turns negative. With weights 2, 0, 3 a pick of 2 becomes 0,
  // stays 0, then -3, so the third drop wins; a weight of 0 or less is never drawn.
  int64_t pick = static_cast<int64_t>(random.Next() % static_cast<uint64_t>(total));
  for (auto& d : slot.drops) {
    pick -= std::max(0, d.weight);
    if (pick < 0) return &d;
  }
  return nullptr;
}

// An amount of 0 is no reward.
std::optional<ResourceValue> Content(const DataLootboxDrop& drop, Random& random) {
  // Bounds given in reverse are swapped and negative ones raised to 0, so min 5 and max -2 roll
  // from 0 to 5.
  int32_t low = std::max(0, std::min(drop.min, drop.max));
  int32_t high = std::max(0, std::max(drop.min, drop.max));
  int32_t amount = random.Range(low, high + 1);
  if (amount <= 0) return std::nullopt;
  if (drop.itemIds.empty()) return ResourceValue::Create(drop.type, std::to_string(amount));
  auto item = IdValue<int32_t>::Create(drop.itemIds[static_cast<size_t>(
                                           random.Range(0, static_cast<int>(drop.itemIds.size())))],
                                       amount);
  return ResourceValue::Create(drop.type, json::ToJson(item));
}

}  // namespace

DataLootbox RollLootbox(const DataLootboxConfig& box, Random& random) {
  std::vector<ResourceValue> contents;
  for (auto& slot : box.slots)
    if (auto* drop = Draw(slot, random))
      if (auto content = Content(*drop, random)) contents.push_back(std::move(*content));
  return DataLootbox::Create_DataLootBox(box.visualizationId, box.tier, std::move(contents), box.id);
}

std::vector<ResourceValue> OpenLootboxes(std::vector<ResourceValue> rewards, const StaticDataBlob& data,
                                         Random* random) {
  if (!random) return rewards;
  for (auto& reward : rewards) {
    if (reward.ID() != ResourceType::LootboxClosed) continue;
    auto* box = data.FindLootbox(reward.value);
    if (!box) continue;
    auto opened = RollLootbox(*box, *random);
    reward = ResourceValue::Create(ResourceType::LootboxOpen, json::ToJson(opened));
  }
  return rewards;
}

std::optional<DataLootbox> ReadOpenedLootbox(const ResourceValue& reward) {
  if (reward.ID() != ResourceType::LootboxOpen) return std::nullopt;
  return json::Parse<DataLootbox>(reward.value, false);
}

}  // namespace dravik::server
