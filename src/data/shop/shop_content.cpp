/*
 * Works out how an offer is paid for, what it contains and whether the player can afford it, and
 * looks up and replaces parts of the shop layout. Affordability and the popup choice both build on
 * the price type. Lookups return pointers into the stored blocks, so replacing or appending a
 * block can leave earlier results dangling.
 */
#include "data/shop/shop_content.h"

#include "data/player/player_identity.h"

namespace dravik {

PurchasePriceType DataStorePrice::GetPurchasePriceType() const {
  // Each price form adds one, and a flag present but false adds nothing. A currency price together
  // with a true free flag gives 2, hence Undefined, which CanAfford refuses.
  int set = ingamePrice.has_value() + free.value_or(false) + watchAd.value_or(false);
  if (set != 1) return PurchasePriceType::Undefined;
  if (ingamePrice) return PurchasePriceType::GameCurrency;
  return free.value_or(false) ? PurchasePriceType::Free : PurchasePriceType::Ad;
}

bool DataPurchasesItem::CanAfford(const PlayerIdentity* identity) const {
  if (!identity) return false;
  switch (PriceType()) {
    case PurchasePriceType::Free:
    case PurchasePriceType::Ad:
      return true;
    case PurchasePriceType::GameCurrency:
      if (const auto& price = priceData.ingamePrice) return identity->GetResourceCount(price->id) >= price->value;
      return false;
    default:
      return false;
  }
}

namespace {

// The type inside a random resource's value: {"id": "<TYPE>", ...}, or Undefined.
ResourceType InnerType(const ResourceValue& random) {
  // The value is parsed again on each call; text that does not parse, or has no string id, ends as
  // Undefined.
  auto tree = Json::Parse(random.value);
  if (!tree) return ResourceType::Undefined;
  auto* id = tree->Find("id");
  return id && id->GetString() ? ParseEnum<ResourceType>(*id->GetString()) : ResourceType::Undefined;
}

}  // namespace

bool DataPurchasesItem::DoContentsContainResourceType(ResourceType type) const {
  for (auto& c : contents) {
    if (c.ID() == type) return true;
    // Either the wrapper or its inner type matches, so a random resource is also found when asked
    // for as RandomResource.
    if (c.ID() == ResourceType::RandomResource && InnerType(c) == type) return true;
  }
  return false;
}

ResourceType DataPurchasesItem::GetSingleResourceType() const {
  if (contents.empty()) return ResourceType::Undefined;
  auto& first = contents.front();
  return first.ID() == ResourceType::RandomResource ? InnerType(first) : first.ID();
}

bool DataPurchasesItem::ShowPurchasePopup() const {
  auto item = ItemType();
  if (item == PurchaseItemType::SpecialOffer || item == PurchaseItemType::FreeDailySponsorBox) return false;
  // An Undefined price still shows the popup; only adverts and the two item types above skip it.
  return PriceType() != PurchasePriceType::Ad;
}

std::vector<const DataShopBlock*> DataShopContent::FindBlocksByTab(const DataShopTab& tab) const {
  std::vector<const DataShopBlock*> found;
  for (auto& b : blocks)
    if (b.tab == tab.tabId) found.push_back(&b);
  return found;
}

const DataPurchasesItem* DataShopContent::FindItemById(std::string_view id) const {
  for (auto& b : blocks)
    for (auto& item : b.items)
      if (item.id == id) return &item;
  return nullptr;
}

std::vector<const DataPurchasesItem*> DataShopContent::GetAllItems() const {
  std::vector<const DataPurchasesItem*> all;
  for (auto& b : blocks)
    for (auto& item : b.items) all.push_back(&item);
  return all;
}

void DataShopContent::ReplaceBlock(const DataShopBlock& block) {
  for (auto& b : blocks)
    if (b.id == block.id) {
      // Assigned in place, so the block keeps its position in the list.
      b = block;
      return;
    }
  blocks.push_back(block);
}

void DataShopContent::ReplaceTab(const DataShopTab& tab) {
  for (auto& t : tabs)
    if (t.tabId == tab.tabId) {
      t = tab;
      return;
    }
  tabs.push_back(tab);
}

}  // namespace dravik
