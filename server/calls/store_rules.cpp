/*
 * Reads the shop document into a catalogue and derives from it what one player sees, may buy and
 * receives. The catalogue stays the same for all players; counts of purchases and refreshes live
 * in the player's notes, tagged with the period they belong to, so nothing has to be reset when a
 * day or week ends. A view combines the two at a given time, and recording a purchase or refresh
 * changes the next view. Rewards are worked out without changing the player, so the caller must
 * grant them.
 */
#include "server/calls/store_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "data/common/lootbox.h"
#include "data/static/car_config.h"
#include "engine/core/files.h"
#include "server/calls/lootbox_rules.h"
#include "server/calls/player_rules.h"

namespace dravik::server {
namespace {

constexpr int64_t DAY = 24 * 3600;
constexpr int64_t WEEK = 7 * DAY;
constexpr const char* MAIN_MENU_BLOCK = "main_menu_widget";
constexpr const char* BLUEPRINT_PERK = "PERK_BLUEPRINT";

// The document's rules beside its offers (the client's record ignores them).
struct ItemRules {
  std::string id;
  std::optional<StoreRule> store;
  void Describe(json::Fields& f) { f("id", id)("store", store); }
};
struct BlockRules {
  std::string id;
  std::optional<StoreBlockRule> store;
  std::vector<ItemRules> items;
  void Describe(json::Fields& f) { f("id", id)("store", store)("items", items, json::Presence::Optional); }
};
struct RulesDocument {
  std::vector<BlockRules> blocks;
  void Describe(json::Fields& f) { f("blocks", blocks); }
};

// A count from another period does not match, so an offer bought yesterday reads as 0 today even
// while the old entry is still stored.
int32_t Count(const std::vector<StoreCount>& counts, const std::string& id, int64_t period) {
  for (auto& c : counts)
    if (c.id == id && c.period == period) return c.count;
  return 0;
}

void Add(std::vector<StoreCount>& counts, const std::string& id, int64_t period) {
  // Counts of earlier periods no longer matter.
  std::erase_if(counts, [&](const StoreCount& c) { return c.id == id && c.period != period; });
  // After the erase above, an entry left under this id belongs to the current period, so the id
  // alone is enough to find it.
  for (auto& c : counts)
    if (c.id == id) {
      ++c.count;
      return;
    }
  counts.push_back({id, period, 1});
}

const StoreRule* RuleOf(const StoreCatalogue& catalogue, const std::string& offerId) {
  auto it = catalogue.rules.find(offerId);
  return it == catalogue.rules.end() ? nullptr : &it->second;
}

// The offer with this player's counts, price and timer.
DataPurchasesItem OfferView(const StoreCatalogue& catalogue, const PlayerNotes& notes, int64_t now,
                            DataPurchasesItem offer) {
  // The offer arrives as a copy, so the catalogue is untouched. Constraints written in the
  // document are dropped: what the player sees comes from the rule and the counts alone.
  offer.constraints = {};
  const auto* rule = RuleOf(catalogue, offer.id);
  if (!rule) return offer;
  int32_t bought = Count(notes.storePurchases, offer.id, StorePeriod(rule->renews, now));
  // A limit of 0 leaves the count unset, which means unlimited, while a count of 0 means sold out.
  if (rule->limit > 0) offer.constraints.purchasesLeft = std::max(0, rule->limit - bought);
  // The timer is the moment the period ends, not the seconds remaining.
  if (rule->timed) offer.constraints.timer = StorePeriodEnd(rule->renews, now);
  // Free claims replace whatever price the document gives. With one free claim and a limit of 3,
  // the first is free, the next two cost an advert each, and then the offer is sold out.
  if (rule->freeFirst > 0) {
    offer.priceData = {};
    if (bought < rule->freeFirst)
      offer.priceData.free = true;
    else
      offer.priceData.watchAd = true;
  }
  return offer;
}

DataShopBlock BlockView(const StoreCatalogue& catalogue, const PlayerNotes& notes, int64_t now,
                        const DataShopBlock& block) {
  DataShopBlock view = block;
  view.items.clear();
  const auto& all = block.items;
  int32_t shows = 0;
  if (auto it = catalogue.blockRules.find(block.id); it != catalogue.blockRules.end()) shows = it->second.shows;
  // A block that shows no fewer offers than it has, or has no such rule, is listed whole.
  if (shows > 0 && static_cast<size_t>(shows) < all.size()) {
    // The selection moves on each day and with each refresh of the tab that day.
    int64_t day = StorePeriod("DAY", now);
    int64_t roll = day + Count(notes.storeRefreshes, block.tab, day);
    auto n = static_cast<int64_t>(all.size());
    // The window moves by its own size with each roll and wraps around. With 5 offers, 2 shown and
    // day 100, the start is 200 % 5 = 0, giving offers 0 and 1; one refresh gives 202 % 5 = 2,
    // offers 2 and 3; a second gives 4, offers 4 and 0.
    int64_t start = (roll * shows) % n;
    for (int64_t i = 0; i < shows; ++i)
      view.items.push_back(OfferView(catalogue, notes, now, all[static_cast<size_t>((start + i) % n)]));
  } else {
    for (auto& item : all) view.items.push_back(OfferView(catalogue, notes, now, item));
  }
  return view;
}

ResourceValue Blueprints(const std::string& carId, int32_t count) {
  auto pair = IdValue<int32_t>::Create(carId, count);
  return ResourceValue::Create(ResourceType::Blueprint, json::ToJson(pair));
}

std::optional<IdValue<int32_t>> BlueprintOf(const ResourceValue& reward, const PlayerIdentity& player) {
  if (reward.ID() != ResourceType::Blueprint) return std::nullopt;
  // A reward that names its car is taken as it is; a bare count is meant for the car selected now.
  if (auto pair = json::Parse<IdValue<int32_t>>(reward.value, false)) return pair;
  return IdValue<int32_t>::Create(player.selectedCarID, static_cast<int32_t>(reward.ValueAsInteger()));
}

// Blueprints a car can still use: what its ranks from the current one up need, less what is held.
class BlueprintRoom {
 public:
  // Both references are kept, so the player and the data must outlive this object.
  BlueprintRoom(const PlayerIdentity& player, const StaticDataBlob& data) : player(player), data(data) {}
  int32_t Take(const std::string& carId, int32_t wanted) {
    const auto* config = data.GetDataWithID<DataCarConfig>(carId);
    // For a car missing from the data no need can be worked out, so the full amount is let
    // through.
    if (!config) return wanted;
    // The room is counted once for a car and then used up by later calls, so several rewards in
    // one purchase share it. Counting afresh would let each of them fill the same gap, as the
    // player is not changed in between.
    if (!left.contains(carId)) {
      int32_t rank = player.IsCarUnlocked(carId) ? player.GetCarState(carId).rank : 0;
      int32_t need = 0;
      const auto& steps = config->Blueprints();
      // With steps of 10, 20 and 40, a car at rank 1 still needs 60; holding 15 leaves room for
      // 45. A locked car counts from rank 0 and needs all 70.
      for (size_t i = static_cast<size_t>(std::max(0, rank)); i < steps.size(); ++i) need += steps[i];
      left[carId] = std::max(0, need - player.GetCarBlueprints(carId));
    }
    int32_t taken = std::clamp(wanted, 0, left[carId]);
    left[carId] -= taken;
    return taken;
  }

 private:
  const PlayerIdentity& player;
  const StaticDataBlob& data;
  std::map<std::string, int32_t> left;
};

// Blueprints beyond a car's room become coins, listed as overflows; the rest stay as they are.
std::vector<ResourceValue> Overflow(const std::vector<ResourceValue>& rewards, BlueprintRoom& room,
                                    const PlayerIdentity& player, std::vector<DataOverflowActivation>& overflows) {
  std::vector<ResourceValue> out;
  for (auto& r : rewards) {
    auto blueprint = BlueprintOf(r, player);
    if (!blueprint) {
      out.push_back(r);
      continue;
    }
    int32_t kept = room.Take(blueprint->id, blueprint->value);
    int32_t excess = blueprint->value - kept;
    // With room for 45, a reward of 50 is split into 45 blueprints and coins for the other 5. With
    // no room left, the blueprint entry disappears and the coins alone remain.
    if (kept > 0) out.push_back(Blueprints(blueprint->id, kept));
    if (excess <= 0) continue;
    auto coins = ResourceValue::Create(ResourceType::SoftCurrency, std::to_string(excess * BLUEPRINT_OVERFLOW_COINS));
    // This record just explains the exchange to the client; the coins are paid through the list
    // below.
    overflows.push_back({Blueprints(blueprint->id, excess), coins});
    out.push_back(coins);
  }
  return out;
}

// The highest level of the perk among the reputation steps the player has claimed; 0 without it.
int32_t ClaimedPerkLevel(const PlayerIdentity& player, const StaticDataBlob& data, std::string_view perkId) {
  int32_t level = 0;
  for (auto& reward : player.ReputationState().GetClaimedRewards(data.repTrackRewards.Items(), ResourceType::Perk))
    if (auto pair = json::Parse<IdValue<int32_t>>(reward.value, false); pair && pair->id == perkId)
      level = std::max(level, pair->value);
  return level;
}

}  // namespace

// Periods are whole days or weeks counted from time zero, in seconds: at 200000 the day is 2 and
// the week 0. Any other text gives period 0 at all times, so counts of an offer that does not
// renew are kept for good.
int64_t StorePeriod(const std::string& renews, int64_t now) {
  if (renews == "DAY") return now / DAY;
  if (renews == "WEEK") return now / WEEK;
  return 0;
}

// The end is the first second of the next period: at 200000 the day ends at 259200. For an offer
// that does not renew it is 0, which Read uses to detect a timer without an end.
int64_t StorePeriodEnd(const std::string& renews, int64_t now) {
  if (renews == "DAY") return (now / DAY + 1) * DAY;
  if (renews == "WEEK") return (now / WEEK + 1) * WEEK;
  return 0;
}

std::optional<StoreCatalogue> StoreCatalogue::Read(const std::filesystem::path& file, std::string* error) {
  auto fail = [&](std::string message) -> std::optional<StoreCatalogue> {
    if (error) *error = "the shop " + file.string() + ": " + std::move(message);
    return std::nullopt;
  };
  auto text = files::Read(file);
  if (!text) return fail("cannot be read");
  std::string why;
  auto content = json::Parse<DataShopContent>(*text, true, &why);
  if (!content) return fail(why);
  // The same text is read a second time, now for the rules beside the offers.
  auto rules = json::Parse<RulesDocument>(*text, false, &why);
  if (!rules) return fail(why);

  StoreCatalogue catalogue;
  catalogue.content = std::move(*content);
  // Rules are collected before the checks, which look them up by offer id.
  for (auto& block : rules->blocks) {
    if (block.store) catalogue.blockRules[block.id] = *block.store;
    for (auto& item : block.items)
      if (item.store) catalogue.rules[item.id] = *item.store;
  }

  std::set<std::string> tabs, blocks, offers;
  // Tab ids are gathered first, because the blocks below are checked against them. Purchases and
  // refreshes are counted by id, so two entries with one id would share a count.
  for (auto& tab : catalogue.content.tabs)
    if (!tabs.insert(tab.tabId).second) return fail("the tab " + tab.tabId + " is listed twice");
  for (auto& block : catalogue.content.blocks) {
    if (!blocks.insert(block.id).second) return fail("the block " + block.id + " is listed twice");
    bool menu = block.id == MAIN_MENU_BLOCK;
    // Equal values are the two wrong cases: the main menu's block on a listed tab, or any other
    // block on a tab that is not listed.
    if (menu == tabs.contains(block.tab))
      return fail("the block " + block.id + (menu ? " must be on no listed tab" : " is on an unknown tab"));
    for (auto& item : block.items) {
      if (!offers.insert(item.id).second) return fail("the offer " + item.id + " is listed twice");
      const auto* rule = RuleOf(catalogue, item.id);
      // An offer with free claims needs no price of its own, since the view replaces it anyway.
      if (item.PriceType() == PurchasePriceType::Undefined && !(rule && rule->freeFirst > 0))
        return fail("the offer " + item.id + " needs exactly one price");
      bool advert = item.PriceType() == PurchasePriceType::Ad || (rule && rule->freeFirst > 0);
      // Adverts carry no proof of viewing: only a limit stands between them and endless rewards.
      if (advert && (!rule || rule->limit <= (rule ? rule->freeFirst : 0)))
        return fail("the advert offer " + item.id + " needs a limit above its free claims");
      // Time 0 is enough for this test, because a day or week period never ends at 0.
      if (rule && rule->timed && StorePeriodEnd(rule->renews, 0) == 0)
        return fail("the timed offer " + item.id + " needs a renewal");
      if (rule && !rule->renews.empty() && rule->renews != "DAY" && rule->renews != "WEEK")
        return fail("the offer " + item.id + " renews by an unknown period \"" + rule->renews + "\"");
    }
  }
  return catalogue;
}

DataShopContent StoreView(const StoreCatalogue& catalogue, const PlayerNotes& notes, int64_t now) {
  DataShopContent view;
  int64_t day = StorePeriod("DAY", now);
  // Each tab is copied, so taking today's refreshes off its allowance does not touch the
  // catalogue. An allowance of 3 with one refresh made shows 2, and it is back at 3 the next day.
  for (auto tab : catalogue.content.tabs) {
    if (tab.refreshInfo)
      tab.refreshInfo->timesLeft = std::max(0, tab.refreshInfo->timesLeft - Count(notes.storeRefreshes, tab.tabId, day));
    view.tabs.push_back(std::move(tab));
  }
  for (auto& block : catalogue.content.blocks) view.blocks.push_back(BlockView(catalogue, notes, now, block));
  return view;
}

std::optional<DataShopBlock> StoreBlockView(const StoreCatalogue& catalogue, const PlayerNotes& notes, int64_t now,
                                            const std::string& blockId) {
  for (auto& block : catalogue.content.blocks)
    if (block.id == blockId) return BlockView(catalogue, notes, now, block);
  return std::nullopt;
}

std::optional<std::string> StorePurchaseRefusal(const DataPurchasesItem& offer, const PlayerIdentity& player) {
  // Expects an offer taken from a view: there the count left and the price already reflect what
  // the player has bought.
  if (offer.constraints.purchasesLeft && *offer.constraints.purchasesLeft <= 0) return "sold out";
  switch (offer.PriceType()) {
    case PurchasePriceType::GameCurrency: {
      const auto& ingame = offer.priceData.ingamePrice;
      if (!ingame) return "the offer has no single price";
      const auto& price = *ingame;
      if (price.value < 0) return "the offer has a negative price";
      // Holding exactly the price is enough.
      if (player.GetResourceCount(price.id) < price.value) return "not enough " + std::string(json::EnumToString(price.id));
      break;
    }
    case PurchasePriceType::Free:
    case PurchasePriceType::Ad: break;
    default: return "the offer has no single price";
  }
  // Taking the money for something this server cannot hand out would lose it.
  PlayerIdentity trial = player;
  // The rewards are given to a copy of the player, so an offer that fails halfway leaves the real
  // one unchanged.
  for (auto& content : offer.contents) {
    if (content.ID() == ResourceType::LootboxClosed) continue;  // rolled open before it is given
    if (!GrantReward(trial, content)) return "the offer holds a reward this server cannot give: " + content.id;
  }
  return std::nullopt;
}

void RecordStorePurchase(PlayerNotes& notes, const StoreCatalogue& catalogue, const std::string& offerId, int64_t now) {
  const auto* rule = RuleOf(catalogue, offerId);
  // An offer without a rule is counted under period 0.
  Add(notes.storePurchases, offerId, StorePeriod(rule ? rule->renews : std::string(), now));
}

void RecordStoreRefresh(PlayerNotes& notes, const std::string& tabId, int64_t now) {
  Add(notes.storeRefreshes, tabId, StorePeriod("DAY", now));
}

RewardWrapper StoreRewards(const std::vector<ResourceValue>& contents, const PlayerIdentity& player,
                           const StaticDataBlob& data, Random* random) {
  RewardWrapper wrapper;
  std::vector<DataOverflowActivation> overflows;
  // One room serves the whole purchase, boxes and perk included, so together they cannot exceed
  // what a car still needs.
  BlueprintRoom room(player, data);
  for (auto& reward : OpenLootboxes(contents, data, random)) {
    if (auto box = ReadOpenedLootbox(reward)) {
      // Blueprints are exchanged inside the box, so its coins appear among its contents and the
      // box remains a single reward.
      box->contents = Overflow(box->contents, room, player, overflows);
      wrapper.rewards.push_back(ResourceValue::Create(ResourceType::LootboxOpen, json::ToJson(*box)));
    } else {
      for (auto& r : Overflow({reward}, room, player, overflows)) wrapper.rewards.push_back(r);
    }
  }
  // Left unset when nothing overflowed.
  if (!overflows.empty()) wrapper.triggeredOverflows = std::move(overflows);

  // The blueprint perk: by its chance, one more blueprint of the first car the rewards give any for.
  int32_t level = ClaimedPerkLevel(player, data, BLUEPRINT_PERK);
  float chance = data.perks.GetTriggerChance(level);
  if (random && chance > 0) {
    std::optional<std::string> car;
    for (auto& r : wrapper.rewards) {
      std::vector<ResourceValue> inner{r};
      if (auto box = ReadOpenedLootbox(r)) inner = box->contents;
      // A box is searched through its contents, and any other reward as a list of one. The first
      // blueprint found in reward order decides the car.
      for (auto& c : inner)
        if (auto blueprint = BlueprintOf(c, player); blueprint && !car) car = blueprint->id;
    }
    // The order of the tests matters: the chance is drawn only when there is a car to give to, and
    // room is taken only when the draw succeeds. If the rewards above have filled the car's need,
    // no perk is listed.
    if (car && random->Value() < chance && room.Take(*car, 1) == 1)
      wrapper.triggeredPerks = std::vector<DataPerkActivation>{{BLUEPRINT_PERK, Blueprints(*car, 1)}};
  }
  return wrapper;
}

}  // namespace dravik::server
