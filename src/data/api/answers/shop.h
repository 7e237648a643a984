// Answers of the shop.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/rewards.h"
#include "data/player/account_records.h"

namespace dravik::answer {

// A block of offers; its content is read by the shop screens.
struct DataShopBlock {
  std::string id;
  Json content;  // the rest of the block as it came

  void Describe(json::Fields& f) { f("id", id)("content", content, json::Presence::Optional); }
};

struct DataShopTab {
  std::string id;
  Json content;

  void Describe(json::Fields& f) { f("id", id)("content", content, json::Presence::Optional); }
};

struct DataShopContent {
  std::vector<DataShopTab> tabs;
  std::vector<DataShopBlock> blocks;

  const std::vector<DataShopTab>& Tabs() const { return tabs; }
  const std::vector<DataShopBlock>& Blocks() const { return blocks; }
  // Replaces the block of the same id, or appends it.
  void ReplaceBlock(const DataShopBlock& block);
  void ReplaceTab(const DataShopTab& tab);

  void Describe(json::Fields& f) {
    f("tabs", tabs, json::Presence::Optional)("blocks", blocks, json::Presence::Optional);
  }
};

struct ShopData {
  static constexpr std::string_view PRIMARY_END_POINT = "v1/api/store";
  DataShopContent shopContent;

  void Describe(json::Fields& f) { f("shopContent", shopContent); }
};

struct ShopPurchase {
  std::optional<ResourceValue> cost;
  RewardWrapper resourceReward;
  std::optional<DataPlayerStatistics> purchaseStatistics;
  std::optional<DataShopBlock> refreshedBlock;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("cost", cost)("resourceReward", resourceReward, json::Presence::Optional)(
        "purchaseStatistics", purchaseStatistics)("refreshedBlock", refreshedBlock)("inventory", inventory);
  }
};

struct ShopRefresh {
  std::optional<ResourceValue> cost;
  std::vector<DataShopBlock> blocks;
  std::optional<DataShopTab> tab;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("cost", cost)("blocks", blocks, json::Presence::Optional)("tab", tab)("inventory", inventory);
  }
};

}  // namespace dravik::answer
