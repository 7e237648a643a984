// Answers of the shop.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/rewards.h"
#include "data/player/account_records.h"
#include "data/shop/shop_content.h"

namespace dravik::answer {

struct ShopData {
  // Has to equal the path in the catalogue's ShopData row.
  static constexpr std::string_view PRIMARY_END_POINT = "v1/api/store";
  DataShopContent shopContent;

  void Describe(json::Fields& f) { f("shopContent", shopContent); }
};

struct ShopPurchase {
  // Taken from the cached holdings by the client only when inventory is missing.
  std::optional<ResourceValue> cost;
  RewardWrapper resourceReward;
  std::optional<DataPlayerStatistics> purchaseStatistics;
  // Has the type DataShopContent::ReplaceBlock takes, so one block can be renewed without fetching
  // the whole shop.
  std::optional<DataShopBlock> refreshedBlock;
  std::optional<DataInventory> inventory;

  void Describe(json::Fields& f) {
    f("cost", cost)("resourceReward", resourceReward, json::Presence::Optional)(
        "purchaseStatistics", purchaseStatistics)("refreshedBlock", refreshedBlock)("inventory", inventory);
  }
};

// Renews part of the shop: blocks fit ReplaceBlock one by one, and tab fits ReplaceTab. No blocks
// and no tab is a valid answer.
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
