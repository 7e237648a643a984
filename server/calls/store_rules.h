// The store on the server: the sample game's offers (the shop document beside the static data) with
// the rules the server keeps for each, and what a player sees of them at a time. Counts, prices and
// timers are worked out from the player's notes and the server's clock at each call, so an answer never
// carries a timer that has passed, and an offer that is sold out or out of reach stays so whatever the
// client sends.
//
// In the document an offer may carry a "store" member, a block too; the client never sees them:
//   {"id": "DAILY_AD_COINS", ..., "store": {"limit": 3, "renews": "DAY", "timed": true}}
//   {"id": "tokens", ..., "store": {"shows": 3}}
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/common/reward_wrapper.h"
#include "data/player/player_identity.h"
#include "data/shop/shop_content.h"
#include "data/static/static_data_blob.h"
#include "engine/core/random.h"
#include "server/core/player_notes.h"

namespace dravik::server {

// An offer's rule.
struct StoreRule {
  int32_t limit = 0;      // purchases in one period; 0: no limit
  std::string renews;     // "DAY", "WEEK", or empty: the one period never ends
  int32_t freeFirst = 0;  // the period's first claims are free, the rest are paid by an advert
  bool timed = false;     // the offer's timer shows the end of its period

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("limit", limit, Optional)("renews", renews, Optional)("freeFirst", freeFirst, Optional)("timed", timed,
                                                                                              Optional);
  }
};

// A block's rule: a rotating block shows this many of its offers at a time, moving on each day and
// with each refresh of its tab.
struct StoreBlockRule {
  int32_t shows = 0;  // 0: every offer

  void Describe(json::Fields& f) { f("shows", shows, json::Presence::Optional); }
};

struct StoreCatalogue {
  DataShopContent content;  // as written, before any player's counts
  std::map<std::string, StoreRule> rules;            // by offer id; an offer without one has no limit
  std::map<std::string, StoreBlockRule> blockRules;  // by block id

  // Reads and checks the document: unique ids, one price to an offer, a limit for every advert price,
  // a renewal for every timer, a known tab for every block but the main menu's. Fails with a message.
  static std::optional<StoreCatalogue> Read(const std::filesystem::path& file, std::string* error);
};

// Period arithmetic of the rules (Unix seconds).
int64_t StorePeriod(const std::string& renews, int64_t now);
int64_t StorePeriodEnd(const std::string& renews, int64_t now);

// The shop as this player sees it now.
DataShopContent StoreView(const StoreCatalogue& catalogue, const PlayerNotes& notes, int64_t now);
// One block of that view; none for an unknown block.
std::optional<DataShopBlock> StoreBlockView(const StoreCatalogue& catalogue, const PlayerNotes& notes, int64_t now,
                                            const std::string& blockId);

// Why a purchase of the offer (as the player sees it now) is refused, or none.
std::optional<std::string> StorePurchaseRefusal(const DataPurchasesItem& offer, const PlayerIdentity& player);
// Records one purchase of the offer in the running period.
void RecordStorePurchase(PlayerNotes& notes, const StoreCatalogue& catalogue, const std::string& offerId, int64_t now);
// Records one refresh of the tab today.
void RecordStoreRefresh(PlayerNotes& notes, const std::string& tabId, int64_t now);

// The rewards of an offer's contents: closed boxes rolled open, blueprints the car can no longer use
// turned into coins (overflows), and the blueprint perk the player has claimed given its chance.
RewardWrapper StoreRewards(const std::vector<ResourceValue>& contents, const PlayerIdentity& player,
                           const StaticDataBlob& data, Random* random);
// Coins given for each blueprint beyond what its car can still use.
inline constexpr int32_t BLUEPRINT_OVERFLOW_COINS = 50;

}  // namespace dravik::server
