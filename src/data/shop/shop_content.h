// The shop's layout and offers: tabs, blocks of offers, their prices and limits.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/common/resource_value.h"
#include "data/enums/shop_enums.h"

namespace dravik {

struct PlayerIdentity;

// A tab's refresh price.
struct DataBlockRefreshInfo {
  std::string priceType;  // wire name of the ResourceType paid
  int32_t cost = 0;
  int32_t timesLeft = 0;

  ResourceValue PriceType() const { return ResourceValue{priceType, std::to_string(cost)}; }

  void Describe(json::Fields& f) { f("priceType", priceType)("cost", cost)("timesLeft", timesLeft); }
};

struct DataShopTab {
  std::string tabId;
  std::string localizationTag;
  std::optional<DataBlockRefreshInfo> refreshInfo;

  void Describe(json::Fields& f) {
    f("tabId", tabId)("localizationTag", localizationTag)("refreshInfo", refreshInfo);
  }
};

struct DataPurchasesItemMeta {
  std::string icon, label, titleLocalizationKey, descriptionLocalizationKey, prefabId, visualizationId;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("icon", icon, Optional)("label", label, Optional)("titleLocalizationKey", titleLocalizationKey, Optional)(
        "descriptionLocalizationKey", descriptionLocalizationKey, Optional)("prefabId", prefabId, Optional)(
        "visualizationId", visualizationId, Optional);
  }
};

struct DataPurchasesItemConstraints {
  std::optional<int64_t> timer;  // end time, Unix seconds
  std::optional<int32_t> purchasesLeft;

  void Describe(json::Fields& f) { f("timer", timer)("purchasesLeft", purchasesLeft); }
};

// An offer's price: exactly one of the three is meant to be set.
struct DataStorePrice {
  std::optional<EnumValue<ResourceType, int32_t>> ingamePrice;
  std::optional<bool> free;
  std::optional<bool> watchAd;

  PurchasePriceType GetPurchasePriceType() const;

  void Describe(json::Fields& f) { f("ingamePrice", ingamePrice)("free", free)("watchAd", watchAd); }
};

struct DataSpecialOfferInfo {
  std::string title, description;  // text keys
  int32_t value = 0;               // the multiplier shown
  bool reloadOnPurchased = false;
  std::string background;  // banner URL or asset address
  std::string subType;     // "BLUEPRINT_SET", "MENTOR_SET" or empty

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("title", title)("description", description)("value", value, Optional)("reloadOnPurchased", reloadOnPurchased,
                                                                            Optional)(
        "background", background, Optional)("subType", subType, Optional);
  }
};

struct DataPurchasesItem {
  std::string id;
  std::string type;  // wire name of a PurchaseItemType
  DataPurchasesItemMeta meta;
  DataPurchasesItemConstraints constraints;
  DataStorePrice priceData;
  std::vector<ResourceValue> contents;
  std::optional<DataSpecialOfferInfo> specialOfferInfo;

  PurchaseItemType ItemType() const { return ParseEnum<PurchaseItemType>(type); }
  PurchasePriceType PriceType() const { return priceData.GetPurchasePriceType(); }
  // Free and advert prices always; a currency price when the player holds enough; never without a player.
  bool CanAfford(const PlayerIdentity* identity) const;
  // Some content has the type, or is a random resource whose value holds it.
  bool DoContentsContainResourceType(ResourceType type) const;
  // The first content's type, a random resource resolved to its inner type; Undefined without contents.
  ResourceType GetSingleResourceType() const;
  std::string GetResourceCount() const { return contents.empty() ? std::string() : contents.front().value; }
  bool ShowPurchasePopup() const;
  void SetPurchasesLeftCount(int32_t count) { constraints.purchasesLeft = count; }

  void Describe(json::Fields& f) {
    f("id", id)("type", type)("meta", meta, json::Presence::Optional)("constraints", constraints,
                                                                      json::Presence::Optional)(
        "priceData", priceData)("contents", contents)("specialOfferInfo", specialOfferInfo);
  }
};

struct DataShopBlock {
  std::string id;
  std::string titleLocalizationKey;
  std::vector<DataPurchasesItem> items;
  std::string tab;  // the tab id

  const std::vector<DataPurchasesItem>& Items() const { return items; }

  void Describe(json::Fields& f) {
    f("id", id)("titleLocalizationKey", titleLocalizationKey, json::Presence::Optional)(
        "items", items, json::Presence::Optional)("tab", tab);
  }
};

struct DataShopContent {
  std::vector<DataShopTab> tabs;
  std::vector<DataShopBlock> blocks;

  const std::vector<DataShopTab>& Tabs() const { return tabs; }
  const std::vector<DataShopBlock>& Blocks() const { return blocks; }
  std::vector<const DataShopBlock*> FindBlocksByTab(const DataShopTab& tab) const;
  const DataPurchasesItem* FindItemById(std::string_view id) const;
  std::vector<const DataPurchasesItem*> GetAllItems() const;
  // The block of the same id is replaced, or the block appended.
  void ReplaceBlock(const DataShopBlock& block);
  void ReplaceTab(const DataShopTab& tab);

  void Describe(json::Fields& f) { f("tabs", tabs)("blocks", blocks); }
};

}  // namespace dravik
