// Keeps the shop's offers current from the server and buys one offer with in-game means: soft or hard
// currency, store tokens, for free or for a rewarded video. The rewards open on the loot-box page.
// It lives for the whole run (made with the other lasting managers), so the shop's data and a purchase
// in flight outlive a scene change.
//
//   PurchasesManager::Require().BuyItem(item, priceText, [](bool bought) { ... });
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/shop/shop_content.h"
#include "engine/core/task.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class RefreshHandler;
struct PlayerIdentity;
namespace answer {
struct ShopData;
struct ShopPurchase;
}  // namespace answer

class PurchasesManager : public Singleton<PurchasesManager> {
 public:
  enum class ShopState { Loading = 0, Ready = 1, Error = 2 };
  using Result = std::function<void(bool)>;

  // The rewarded-video placement of an advert-priced offer.
  static constexpr const char* AD_PLACEMENT = "ShopDailyDeal";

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
  // Sends the purchase of an offer paid for or free; onResult(true) runs before its rewards show.
  void ConfirmPurchaseWithBackend(const DataPurchasesItem& shopItem, const Result& onResult);
  // Opens the loot-box page with a purchase's rewards: an offer with a box look of its own shows them
  // inside that box. While the page is showing a run, they come after it.
  static void DisplayPurchaseRewards(const DataPurchasesItem& shopItem, const answer::ShopPurchase& purchaseContent);

  // The refresh handler's callback: both present with blocks is Ready, anything else Error.
  void OnDataRefresh(const answer::ShopData* shopData, const PlayerIdentity* identity);

  // Offer ids by kind, as analytics tells them apart.
  static bool IsSubscriptionId(std::string_view itemId);
  static bool IsSpecialOfferId(std::string_view itemId);

  void Start() override;

  // Tests and development tools: the shop data as if the server had sent it.
  void debug_SetShopContent(DataShopContent content, ShopState state = ShopState::Ready) {
    dataShopContent = std::move(content);
    shopDataState = state;
  }

 private:
  Task task_PreInitialize();
  void CreateRefreshHandler();
  void StartPurchase(const DataPurchasesItem& shopItem, const Result& onResult);
  // Releases the busy hold taken before the server call, then reports.
  static void OnPurchaseResult(const Result& onResult, bool success);
  static void ShowNotEnoughCurrency(const DataPurchasesItem& shopItem);
  static void RefreshOpenShopPage();

  ShopState shopDataState = ShopState::Loading;
  DataShopContent dataShopContent;
  Ref<RefreshHandler> refreshHandler;
  TaskHandle preInitialize;
};

}  // namespace dravik
