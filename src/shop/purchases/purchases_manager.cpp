/*
 * Keeps the shop's data current and carries a purchase from the tap to the rewards. Start waits
 * for the connection mode, then a refresh handler feeds OnDataRefresh, which stores the content
 * and has an open shop page rebuild itself. BuyItem asks for confirmation where the offer wants
 * it, StartPurchase checks the balance and plays an advert if that is the price, and
 * ConfirmPurchaseWithBackend sends the request. The busy overlay goes up just before that request
 * and comes down in OnPurchaseResult, so each new path to the server needs both halves.
 */
#include "shop/purchases/purchases_manager.h"

#include <algorithm>

#include "analytics/catalogue/analytics_hit.h"
#include "data/api/answers/shop.h"
#include "data/common/lootbox.h"
#include "data/player/player_identity.h"
#include "frontend/ads/rewarded_ad_manager.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/rewards_popup.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/ui/fullscreen_busy_indicator.h"
#include "online/connection_manager.h"
#include "online/refresh_handler.h"
#include "online/server_api.h"
#include "shop/page/shop_page.h"
#include "shop/purchases/purchase_box_popup.h"
#include "toolbox/core/logs.h"
#include "toolbox/definitions/data_manager.h"

namespace dravik {
namespace {

// The member names analytics reports: "SoftCurrency", "SpecialOffer", "Free".
std::string ResourceMemberName(ResourceType type) {
  switch (type) {
    case ResourceType::SoftCurrency: return "SoftCurrency";
    case ResourceType::HardCurrency: return "HardCurrency";
    case ResourceType::StoreToken: return "StoreToken";
    default: {
      // Other kinds never price an offer; their wire name still tells them apart.
      return std::string(json::EnumToString(type));
    }
  }
}

std::string ItemTypeMemberName(PurchaseItemType type) {
  switch (type) {
    case PurchaseItemType::SpecialOffer: return "SpecialOffer";
    case PurchaseItemType::DailyDeal: return "DailyDeal";
    case PurchaseItemType::FreeDailySponsorBox: return "FreeDailySponsorBox";
    case PurchaseItemType::Generic: return "Generic";
    default: return "Undefined";
  }
}

std::string PriceTypeMemberName(PurchasePriceType type) {
  switch (type) {
    case PurchasePriceType::GameCurrency: return "GameCurrency";
    case PurchasePriceType::Free: return "Free";
    case PurchasePriceType::Ad: return "Ad";
    default: return "Undefined";
  }
}

// An offer priced at 250 soft currency reports price 250 and code "SoftCurrency". One paid for
// with an advert sets no price and reports its price type, "Ad", as the code.
void ReportPurchase(const DataPurchasesItem& item, const std::string& source) {
  AnalyticsHit::ShopPurchaseAnalytics purchase;
  purchase.itemId = item.id;
  purchase.source = source;
  if (item.PriceType() == PurchasePriceType::GameCurrency && item.priceData.ingamePrice) {
    purchase.price = static_cast<double>(item.priceData.ingamePrice->value);
    purchase.currencyCode = ResourceMemberName(item.priceData.ingamePrice->ID());
  } else {
    purchase.currencyCode = PriceTypeMemberName(item.PriceType());
  }
  purchase.subscription = PurchasesManager::IsSubscriptionId(item.id);
  // Subscription wins over special offer: an id such as "subscription_pack" matches both tests but
  // is reported as a subscription alone.
  purchase.specialOffer = !purchase.subscription && PurchasesManager::IsSpecialOfferId(item.id);
  AnalyticsHit::PurchaseSuccessAnalytics(purchase);
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

bool PurchasesManager::IsSubscriptionId(std::string_view itemId) { return Contains(itemId, "subscription"); }

// The match is case-sensitive and may fall anywhere in the id: "starter_pack" counts,
// "Starter_Pack" does not. New offer ids have to be chosen with this in mind, as they decide how a
// purchase is reported.
bool PurchasesManager::IsSpecialOfferId(std::string_view itemId) {
  return Contains(itemId, "pack") || Contains(itemId, "progression") || Contains(itemId, "journey");
}

void PurchasesManager::Start() { preInitialize = StartTask(task_PreInitialize()); }

Task PurchasesManager::task_PreInitialize() {
  // The existence test comes first because the connection manager may not have been created yet
  // when this wait begins.
  co_await Until([] { return ConnectionManager::HasInstance() && ConnectionManager::Instance()->IsModeSelected(); });
  shopDataState = ShopState::Loading;
  CreateRefreshHandler();
}

// The order of the two types matches the parameters of OnDataRefresh, so they have to change
// together.
void PurchasesManager::CreateRefreshHandler() {
  refreshHandler = RefreshHandler::Create<answer::ShopData, PlayerIdentity>(
      OwnerRef(), Bind(&PurchasesManager::OnDataRefresh), "shop_data", "shop_identity", Priority::Minor);
}

// The order matters. The state turns to Loading before the open page is told, so the page waits
// for new data instead of rebuilding from the old. The cached answer is cleared and the old
// handler destroyed before a new handler is made, so the new one does not start from the answer
// being replaced.
void PurchasesManager::Refresh() {
  shopDataState = ShopState::Loading;
  if (ConnectionManager::HasInstance()) ConnectionManager::Instance()->ClearCache(typeid(answer::ShopData));
  if (refreshHandler) Object::Destroy(refreshHandler);
  refreshHandler = {};
  RefreshOpenShopPage();
  CreateRefreshHandler();
}

void PurchasesManager::RefreshOpenShopPage() {
  if (!PageManager::HasInstance()) return;
  if (auto page = PageManager::Require().GetPageFromStack<ShopPage>(PageIds::Main::SHOP)) page->RefreshItems();
}

// Needs both the shop data and the player, and treats a shop without blocks as an error. In that
// case the content from the last good answer is left untouched.
void PurchasesManager::OnDataRefresh(const answer::ShopData* shopData, const PlayerIdentity* identity) {
  if (!shopData || !identity || shopData->shopContent.blocks.empty()) {
    shopDataState = ShopState::Error;
    return;
  }
  dataShopContent = shopData->shopContent;
  // Content and state are both set before the page is told, since its rebuild depends on the
  // manager being ready.
  shopDataState = ShopState::Ready;
  RefreshOpenShopPage();
}

// onResult is called once an advert has ended unfinished or the server request has ended. Closing
// the popup, or lacking the currency, ends the attempt without a call. The offer is copied into
// the callback because the player may confirm long after this function has returned.
void PurchasesManager::BuyItem(const DataPurchasesItem& shopItem, const std::string& priceString,
                               std::function<void(bool)> onResult) {
  if (!shopItem.ShowPurchasePopup()) {
    StartPurchase(shopItem, onResult);
    return;
  }
  auto popup = PageManager::HasInstance()
                   ? PageManager::Require().Push<PurchaseBoxPopup>(PageIds::Overlay::POPUP_PURCHASE)
                   : Ref<PurchaseBoxPopup>();
  if (!popup) {
    // Without its confirmation nothing is bought, as when the player closes it.
    Log::Warning(Logs::UI, "the purchase confirmation of {} could not open", shopItem.id);
    return;
  }
  // Dropped with the manager, like every callback it hands out.
  Callback<> ok = Bind([this, shopItem, onResult = std::move(onResult)] { StartPurchase(shopItem, onResult); });
  popup->SetContent(shopItem, [ok] { ok(); }, {}, priceString);
}

void PurchasesManager::StartPurchase(const DataPurchasesItem& shopItem, const Result& onResult) {
  // The balance is checked after the confirmation, not when the popup opens, so a change made
  // while it was open counts.
  if (!shopItem.CanAfford(TryGetCache<PlayerIdentity>())) {
    ShowNotEnoughCurrency(shopItem);
    return;
  }
  if (shopItem.PriceType() == PurchasePriceType::Ad) {
    // The advert manager holds the busy overlay while its video plays and lets it go before this
    // handler runs, so only a completed video takes a hold here, and an unfinished one has none to give back.
    RewardedAdManager::DisplayRewardedVideo(
        AdLocation::Shop, AD_PLACEMENT, Bind([this, shopItem, onResult](int code) {
          // Any code but Success ends the attempt here, before a request is sent, and reports
          // failure.
          if (code != AdResultCode::Success) {
            if (onResult) onResult(false);
            return;
          }
          FullscreenBusyIndicator::SetEnabled(true);
          ConfirmPurchaseWithBackend(shopItem, [onResult](bool ok) { OnPurchaseResult(onResult, ok); });
        }));
    return;
  }
  FullscreenBusyIndicator::SetEnabled(true);
  ConfirmPurchaseWithBackend(shopItem, [onResult](bool ok) { OnPurchaseResult(onResult, ok); });
}

// The overlay is released before the caller hears the result, so whatever the caller shows next is
// not covered by it.
void PurchasesManager::OnPurchaseResult(const Result& onResult, bool success) {
  FullscreenBusyIndicator::SetEnabled(false);
  if (onResult) onResult(success);
}

void PurchasesManager::ShowNotEnoughCurrency(const DataPurchasesItem& shopItem) {
  std::string content;
  // The text follows the currency that is short: a price in store tokens gives
  // "SHOP_GET_MORE_TOKENS". An offer without an in-game price, or priced in another kind, leaves
  // it empty and the dialog shows its title without that hint.
  if (const auto& price = shopItem.priceData.ingamePrice) {
    switch (price->ID()) {
      case ResourceType::SoftCurrency: content = "SHOP_GET_MORE_CASH"; break;
      case ResourceType::HardCurrency: content = "SHOP_GET_MORE_GOLD"; break;
      case ResourceType::StoreToken: content = "SHOP_GET_MORE_TOKENS"; break;
      default: break;
    }
  }
  if (!PageManager::HasInstance()) return;
  if (auto dialog = PageManager::Require().Push<ConfirmationPage>(PageIds::Popup::CONFIRMATION))
    dialog->InitContinue("SHOP_NOT_ENOUGH_CURRENCY_TITLE", {}, content, {}, {}, true);
}

// The handlers keep their own copies of the offer and the callback, because the answer arrives
// after this call has returned.
void PurchasesManager::ConfirmPurchaseWithBackend(const DataPurchasesItem& shopItem, const Result& onResult) {
  request::ShopPurchase request;
  request.itemId = shopItem.id;
  ServerAPI::API_ShopPurchase(
      request, ItemSource::ShopConsumable, Bind([shopItem, onResult](const answer::ShopPurchase& response) {
        ReportPurchase(shopItem, ItemTypeMemberName(shopItem.ItemType()));
        // The result goes out before the rewards are shown, which takes the busy overlay down
        // first.
        if (onResult) onResult(true);
        DisplayPurchaseRewards(shopItem, response);
      }),
      Bind([onResult](int, const std::string&) {
        if (onResult) onResult(false);
      }),
      "shop_purchase");
}

void PurchasesManager::DisplayPurchaseRewards(const DataPurchasesItem& shopItem,
                                              const answer::ShopPurchase& purchaseContent) {
  // A working copy, because the list may be replaced below while the answer itself is const.
  RewardWrapper rewards = purchaseContent.resourceReward;
  bool hasOpenBox = std::any_of(rewards.rewards.begin(), rewards.rewards.end(),
                                [](const ResourceValue& r) { return r.ID() == ResourceType::LootboxOpen; });
  const auto& look = shopItem.meta.visualizationId;
  const auto* visuals = DataManager::LootboxVisualsDatabase();
  // The rewards are wrapped in a box when the offer names a look the visuals database knows and
  // the server has not already sent an opened box. Otherwise they are shown as they came.
  if (!hasOpenBox && !look.empty() && visuals && visuals->IsValidId(look)) {
    auto box = DataLootbox::Create_DataLootBox(look, std::nullopt, rewards.rewards, {});
    // For example, 100 soft currency and 2 store tokens become a single LootboxOpen reward whose
    // value is the box as JSON, with both inside. The box must be built before this assignment,
    // which discards the original list.
    rewards.rewards = {ResourceValue::Create(ResourceType::LootboxOpen, json::ToJson(box))};
  }
  // RewardsPopup queues a batch behind a run already on screen instead of pushing the page twice.
  RewardsPopup::Show(rewards, ItemSource::ShopConsumable, {}, shopItem.meta.label);
}

}  // namespace dravik
