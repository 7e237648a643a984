// The store: the offers as the player sees them now, a purchase and a tab refresh. Every price, count
// and timer is the server's own (see store_rules.h); what the client sends is only the offer's or the
// tab's id, so a sold-out or unaffordable offer stays refused however often it is asked for.
#include "data/api/answers/shop.h"
#include "data/api/requests/shop.h"
#include "data/enums/feature_flag.h"
#include "server/calls/player_rules.h"
#include "server/calls/routes.h"
#include "server/calls/store_rules.h"

namespace dravik::server {
namespace {

constexpr int NOT_AVAILABLE = 601;
constexpr int NOT_ALLOWED = 602;

CallAnswer NotAllowed(std::string why) { return CallAnswer::Refuse("not_allowed", NOT_ALLOWED, std::move(why)); }

}  // namespace

CallAnswer GetStore(CallContext& call) {
  if (!call.player.HasFlag(FeatureFlag::Shop)) return CallAnswer::Refuse("not_available", NOT_AVAILABLE);
  answer::ShopData a;
  // Without a loaded shop the answer is still Ok, with its content left unset, whereas a purchase
  // or refresh is refused in that case.
  if (call.shop) a.shopContent = StoreView(*call.shop, call.notes, call.now);
  return CallAnswer::Ok(std::move(a));
}

CallAnswer PurchaseStoreItem(CallContext& call) {
  std::string error;
  auto request = call.Read<request::ShopPurchase>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  if (request->itemId.empty()) return CallAnswer::BadRequest("itemId is required");
  if (!call.player.HasFlag(FeatureFlag::Shop)) return CallAnswer::Refuse("not_available", NOT_AVAILABLE);
  if (!call.shop) return CallAnswer::Refuse("not_available", NOT_AVAILABLE, "the store has no offers");

  // The offer is looked up in the view and not in the catalogue, so today's selection, the
  // remaining count and the current price all apply. The pointer found below points into this
  // view, which therefore has to live until the end of the call.
  auto view = StoreView(*call.shop, call.notes, call.now);
  const DataPurchasesItem* offer = nullptr;
  std::string blockId;
  for (auto& block : view.blocks)
    for (auto& item : block.items)
      if (item.id == request->itemId) {
        offer = &item;
        blockId = block.id;
      }
  // An offer of another day's selection, or none at all, is not on sale now.
  if (!offer) return NotAllowed("the offer is not on sale");
  // All checks are made before the first change to the player, so a refused purchase costs
  // nothing.
  if (auto why = StorePurchaseRefusal(*offer, call.player)) return NotAllowed(*why);

  auto& p = call.player;
  answer::ShopPurchase a;
  // Free and advert offers skip this step and leave the cost unset in the answer.
  if (const auto& ingame = offer->priceData.ingamePrice; ingame && offer->PriceType() == PurchasePriceType::GameCurrency) {
    const auto& price = *ingame;
    p.Refresh_AddResource(price.id, -static_cast<int64_t>(price.value));
    // The amount paid, as the client's cache subtracts it.
    a.cost = ResourceValue::Create(price.id, std::to_string(price.value));
  }
  // Worked out before granting, because the room left for blueprints is counted from what the
  // player holds now.
  a.resourceReward = StoreRewards(offer->contents, p, call.data, call.random);
  GrantRewards(p, a.resourceReward.rewards);
  // Perk gains are not among the rewards, so they are granted on their own. Overflow coins are
  // already in that list and must not be granted again from the overflow records.
  if (a.resourceReward.triggeredPerks)
    for (auto& perk : *a.resourceReward.triggeredPerks) GrantReward(p, perk.resourceGain);
  // Recorded before the block is viewed again, so the refreshed block shows one purchase less, or
  // the next price of an offer with free claims.
  RecordStorePurchase(call.notes, *call.shop, offer->id, call.now);
  p.statistics.purchaseCount++;
  a.purchaseStatistics = p.statistics;
  a.refreshedBlock = StoreBlockView(*call.shop, call.notes, call.now, blockId);
  a.inventory = Holdings(p);
  return CallAnswer::Ok(std::move(a));
}

CallAnswer RefreshStoreSection(CallContext& call) {
  std::string error;
  auto request = call.Read<request::ShopRefresh>(&error);
  if (!request) return CallAnswer::BadRequest(error);
  if (request->sectionId.empty()) return CallAnswer::BadRequest("sectionId is required");
  if (!call.player.HasFlag(FeatureFlag::Shop)) return CallAnswer::Refuse("not_available", NOT_AVAILABLE);
  if (!call.shop) return CallAnswer::Refuse("not_available", NOT_AVAILABLE, "the store has no offers");

  auto view = StoreView(*call.shop, call.notes, call.now);
  auto tab = std::find_if(view.tabs.begin(), view.tabs.end(),
                          [&](const DataShopTab& t) { return t.tabId == request->sectionId; });
  if (tab == view.tabs.end()) return CallAnswer::BadRequest("no tab " + request->sectionId);
  const std::optional<DataBlockRefreshInfo>& refresh = tab->refreshInfo;
  if (!refresh) return NotAllowed("the tab cannot be refreshed");
  const auto& info = *refresh;
  // The view has already taken today's refreshes off the allowance, so this is what remains and
  // not the catalogue's figure.
  if (info.timesLeft <= 0) return NotAllowed("no refreshes left today");
  auto currency = ParseEnum<ResourceType>(info.priceType);
  // A negative cost would add money when it is subtracted below. A cost of 0 is accepted.
  if (currency == ResourceType::Undefined || info.cost < 0) return NotAllowed("the refresh has no price");
  auto& p = call.player;
  if (p.GetResourceCount(currency) < info.cost) return NotAllowed("not enough " + info.priceType);

  p.Refresh_AddResource(currency, -static_cast<int64_t>(info.cost));
  RecordStoreRefresh(call.notes, request->sectionId, call.now);
  // Viewed again after the refresh is recorded, since that count is what moves the selection on.
  // The view from before would return the old offers and one refresh too many.
  auto next = StoreView(*call.shop, call.notes, call.now);
  answer::ShopRefresh a;
  a.cost = ResourceValue::Create(currency, std::to_string(info.cost));
  for (auto& t : next.tabs)
    if (t.tabId == request->sectionId) a.tab = t;
  // A tab may hold several blocks, and they all move on with one refresh, so all of them are
  // returned.
  for (auto& block : next.blocks)
    if (block.tab == request->sectionId) a.blocks.push_back(block);
  a.inventory = Holdings(p);
  return CallAnswer::Ok(std::move(a));
}

}  // namespace dravik::server
