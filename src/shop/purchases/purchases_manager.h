// Keeps the shop's offers current from the server and buys one offer with in-game means: soft or hard
// currency, store tokens, for free or for a rewarded video. The rewards open on the loot-box page.
//
//   PurchasesManager::Require().BuyItem(item, priceText, [](bool bought) { ... });
#pragma once

#include <functional>
#include <string>

#include "data/shop/shop_content.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class PurchasesManager : public Singleton<PurchasesManager> {
 public:
  enum class ShopState { Loading = 0, Ready = 1, Error = 2 };

  // Drops the cached shop data and fetches it again.
  void Refresh();
  // The shop data is no longer loading (ready or failed).
  bool IsReady() const { return shopDataState != ShopState::Loading; }
  bool IsError() const { return shopDataState == ShopState::Error; }
  ShopState ShopDataState() const { return shopDataState; }
  const DataShopContent& ShopContent() const { return dataShopContent; }

  // Buys one offer; `onResult` (may be empty) hears whether the server sold it. It is not called when the
  // player cancels the confirmation or cannot pay.
  void BuyItem(const DataPurchasesItem& shopItem, const std::string& priceString, std::function<void(bool)> onResult);

  // Tests and development tools: the shop data as if the server had sent it.
  void debug_SetShopContent(DataShopContent content, ShopState state = ShopState::Ready) {
    dataShopContent = std::move(content);
    shopDataState = state;
  }

 private:
  ShopState shopDataState = ShopState::Loading;
  DataShopContent dataShopContent;
};

}  // namespace dravik
