// The store on the sample game: a veteran sees the offers with counts and timers from the server's
// clock, never a past one; a purchase charges once, gives its rewards (boxes rolled open) and answers
// what the client's cache needs; what is sold out, out of reach, unaffordable or not on sale is refused
// and changes nothing, however often it is asked; adverts are capped per day; a tab refresh is paid,
// moves the tab's selection on and runs out. The catalogue's own rules and the blueprint overflow are
// checked beside.
#include <gtest/gtest.h>

#include <fstream>

#include "data/common/lootbox.h"
#include "data/static/car_config.h"
#include "engine/core/files.h"
#include "server/calls/store_rules.h"
#include "server/server_fixture.h"

namespace dravik::server::testing {
namespace {

constexpr int64_t NOON = 1'700'000'000 / 86400 * 86400 + 12 * 3600;  // midday, UTC
constexpr int64_t DAY = 86400;

std::string Text(const Json& json, const char* name) {
  auto* member = json.Find(name);
  return member && member->GetString() ? *member->GetString() : std::string();
}

class ServerShop : public ::testing::Test {
 protected:
  void SetUp() override {
    auto options = SampleGameOptions(FreshFolder("shop"));
    options.signUpKind = AccountKind::Veteran;
    options.randomSeed = 7;
    options.sessionSeconds = 60 * DAY;  // the tests walk the clock over days
    std::string error;
    ASSERT_TRUE(server.Start(options, &error)) << error;
    server.Clock().Set(NOON);
    player.port = server.Port();
    ASSERT_TRUE(player.SignUp());
    ASSERT_EQ(player.LogIn().status, 200);
  }
  Json Shop() {
    auto reply = player.Send("/v1/api/store");
    EXPECT_EQ(reply.status, 200) << reply.body;
    return *reply.json.Find("shopContent");
  }
  // The offer as the shop lists it now; null when it is not on sale.
  static const Json* Offer(const Json& shop, const std::string& id) {
    for (auto& block : *shop.Find("blocks")->Items())
      if (auto* items = block.Find("items"); items && items->Items())
        for (auto& item : *items->Items())
          if (Text(item, "id") == id) return &item;
    return nullptr;
  }
  static const Json* Block(const Json& shop, const std::string& id) {
    for (auto& block : *shop.Find("blocks")->Items())
      if (Text(block, "id") == id) return &block;
    return nullptr;
  }
  static std::optional<int64_t> Constraint(const Json& offer, const char* name) {
    auto* constraints = offer.Find("constraints");
    auto* value = constraints ? constraints->Find(name) : nullptr;
    return value ? value->GetInt() : std::nullopt;
  }
  Reply Buy(const std::string& id) { return player.Send("/v1/api/store/purchase", R"({"itemId":")" + id + R"("})"); }
  LocalServer server;
  Player player{0};
};

TEST_F(ServerShop, OffersCarryCountsAndTimersOfTheServersClockNeverAPastOne) {
  for (int64_t now : {NOON, NOON + DAY / 2 - 1, NOON + DAY / 2, NOON + 9 * DAY}) {
    server.Clock().Set(now);
    auto shop = Shop();
    // Seven offers over several blocks, the main menu's box on no tab of the shop.
    ASSERT_NE(Block(shop, "hard"), nullptr);
    EXPECT_EQ(Block(shop, "hard")->Find("items")->Size(), 7u);
    EXPECT_EQ(Text(*Block(shop, "main_menu_widget"), "tab"), "MAIN_MENU");
    for (auto& block : *shop.Find("blocks")->Items())
      for (auto& item : *block.Find("items")->Items()) {
        if (auto timer = Constraint(item, "timer")) EXPECT_GT(*timer, now) << Text(item, "id") << " at " << now;
        // Exactly one price kind.
        auto* price = item.Find("priceData");
        int kinds = (price->Find("ingamePrice") != nullptr) + (price->Find("free") != nullptr) +
                    (price->Find("watchAd") != nullptr);
        EXPECT_EQ(kinds, 1) << Text(item, "id");
      }
    EXPECT_EQ(Constraint(*Offer(shop, "DAILY_BLUEPRINTS"), "timer"), (now / DAY + 1) * DAY);
  }
  // The token store shows three of its five offers.
  EXPECT_EQ(Block(Shop(), "tokens")->Find("items")->Size(), 3u);
}

TEST_F(ServerShop, APurchaseChargesOnceGivesItsRewardsAndASecondOfASoldOutOfferIsRefused) {
  int64_t soft = player.Resource("SOFT_CURRENCY");
  int64_t hard = player.Resource("HARD_CURRENCY");
  auto reply = Buy("SCOUT_BUNDLE");  // 1200 coins: 5 Scout blueprints and 5 gems
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.Header("x-status"), "");
  // The cost is the amount paid, which the client's cache subtracts.
  EXPECT_EQ(Text(*reply.json.Find("cost"), "id"), "SOFT_CURRENCY");
  EXPECT_EQ(Text(*reply.json.Find("cost"), "value"), "1200");
  EXPECT_EQ(reply.json.Find("resourceReward")->Find("rewards")->Size(), 2u);
  EXPECT_NE(reply.json.Find("inventory"), nullptr);
  EXPECT_EQ(Text(*reply.json.Find("refreshedBlock"), "id"), "hard");
  EXPECT_EQ(*reply.json.Find("purchaseStatistics")->Find("purchaseCount")->GetInt(), 1);
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), soft - 1200);
  EXPECT_EQ(player.Resource("HARD_CURRENCY"), hard + 5);

  // Once only: the first-time offer sells once, then is refused whatever the client sends.
  ASSERT_EQ(Buy("OFFER_FIRST").Header("x-status"), "");
  EXPECT_EQ(Constraint(*Offer(Shop(), "OFFER_FIRST"), "purchasesLeft"), 0);
  auto before = player.State().Dump();
  for (int i = 0; i < 2; ++i) {
    auto again = Buy("OFFER_FIRST");
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.Header("x-status"), "not_allowed") << again.body;
  }
  EXPECT_EQ(player.State().Dump(), before);
}

TEST_F(ServerShop, WhatCannotBeBoughtIsRefusedAndChangesNothing) {
  // Spend the veteran's gems down to 5, below every gem price.
  while (player.Resource("HARD_CURRENCY") >= 45) ASSERT_EQ(Buy("SOFT_PACK_L").Header("x-status"), "");
  while (player.Resource("HARD_CURRENCY") >= 10) ASSERT_EQ(Buy("SOFT_PACK_S").Header("x-status"), "");
  auto before = player.State().Dump();
  struct Case {
    const char* body;
    int status;
    const char* xStatus;
  };
  for (auto c : {Case{R"({"itemId":"SOFT_PACK_S"})", 200, "not_allowed"},   // too few gems
                 Case{R"({"itemId":"NO_SUCH_OFFER"})", 200, "not_allowed"},  // not on sale
                 Case{R"({"itemId":""})", 400, ""},
                 Case{R"({"other":"x"})", 400, ""}}) {
    auto reply = player.Send("/v1/api/store/purchase", c.body);
    EXPECT_EQ(reply.status, c.status) << c.body << ": " << reply.body;
    EXPECT_EQ(reply.Header("x-status"), c.xStatus) << c.body;
  }
  // An offer of the token store that today's selection does not show is not on sale.
  auto shop = Shop();
  for (auto id : {"TOKEN_RAPTOR", "TOKEN_SCOUT", "TOKEN_CRAWLER", "TOKEN_COINS", "TOKEN_CHEST"})
    if (!Offer(shop, id)) EXPECT_EQ(Buy(id).Header("x-status"), "not_allowed") << id;
  EXPECT_EQ(player.State().Dump(), before);
}

TEST_F(ServerShop, AdvertOffersAndTheSponsorBoxAreCappedPerDay) {
  int64_t soft = player.Resource("SOFT_CURRENCY");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Buy("DAILY_AD_COINS").Header("x-status"), "") << i;
  EXPECT_EQ(Buy("DAILY_AD_COINS").Header("x-status"), "not_allowed");
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), soft + 900);

  // The sponsor box: the first of the day is free, the next three by advert, then none.
  auto box = [&] { return *Offer(Shop(), "SPONSOR_BOX"); };
  EXPECT_NE(box().Find("priceData")->Find("free"), nullptr);
  EXPECT_EQ(Constraint(box(), "purchasesLeft"), 4);
  auto claim = Buy("SPONSOR_BOX");
  ASSERT_EQ(claim.Header("x-status"), "") << claim.body;
  EXPECT_EQ(Text((*claim.json.Find("resourceReward")->Find("rewards")->Items())[0], "id"), "LOOTBOX_OPEN");
  // The refreshed block carries the new count, which the menu's box reads.
  auto& refreshed = (*claim.json.Find("refreshedBlock")->Find("items")->Items())[0];
  EXPECT_EQ(Constraint(refreshed, "purchasesLeft"), 3);
  EXPECT_NE(refreshed.Find("priceData")->Find("watchAd"), nullptr);
  EXPECT_EQ(refreshed.Find("priceData")->Find("free"), nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Buy("SPONSOR_BOX").Header("x-status"), "") << i;
  EXPECT_EQ(Buy("SPONSOR_BOX").Header("x-status"), "not_allowed");

  // A new day renews both.
  server.Clock().Advance(DAY);
  EXPECT_NE(box().Find("priceData")->Find("free"), nullptr);
  EXPECT_EQ(Buy("DAILY_AD_COINS").Header("x-status"), "");
}

TEST_F(ServerShop, ABoxIsRolledOnTheServerAndItsContentsGiven) {
  int64_t soft = player.Resource("SOFT_CURRENCY");
  auto reply = Buy("CRATE_BLUE");
  ASSERT_EQ(reply.Header("x-status"), "") << reply.body;
  auto& reward = (*reply.json.Find("resourceReward")->Find("rewards")->Items())[0];
  ASSERT_EQ(Text(reward, "id"), "LOOTBOX_OPEN");
  auto box = json::Parse<DataLootbox>(Text(reward, "value"));
  ASSERT_TRUE(box) << Text(reward, "value");
  EXPECT_EQ(box->lootBoxId, "career_crate");
  EXPECT_EQ(box->visualizationId, "lootbox_blue");
  ASSERT_FALSE(box->contents.empty());
  int64_t coins = 0;
  for (auto& c : box->contents)
    if (c.ID() == ResourceType::SoftCurrency) coins += c.ValueAsInteger();
  EXPECT_EQ(player.Resource("SOFT_CURRENCY"), soft - 1500 + coins);
}

TEST_F(ServerShop, ATabRefreshIsPaidMovesTheSelectionOnAndRunsOut) {
  auto ids = [&] {
    std::vector<std::string> out;
    auto shop = Shop();
    for (auto& item : *Block(shop, "tokens")->Find("items")->Items()) out.push_back(Text(item, "id"));
    return out;
  };
  auto first = ids();
  int64_t hard = player.Resource("HARD_CURRENCY");
  auto reply = player.Send("/v1/api/store/refresh/section?sectionId=TOKEN_STORE");
  ASSERT_EQ(reply.Header("x-status"), "") << reply.body;
  EXPECT_EQ(Text(*reply.json.Find("cost"), "value"), "10");
  EXPECT_EQ(*reply.json.Find("tab")->Find("refreshInfo")->Find("timesLeft")->GetInt(), 2);
  ASSERT_EQ(reply.json.Find("blocks")->Size(), 1u);
  EXPECT_NE(ids(), first);
  EXPECT_EQ(player.Resource("HARD_CURRENCY"), hard - 10);
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(player.Send("/v1/api/store/refresh/section?sectionId=TOKEN_STORE").Header("x-status"), "");
  auto before = player.State().Dump();
  EXPECT_EQ(player.Send("/v1/api/store/refresh/section?sectionId=TOKEN_STORE").Header("x-status"), "not_allowed");
  EXPECT_EQ(player.Send("/v1/api/store/refresh/section?sectionId=SHOP").Header("x-status"), "not_allowed");
  EXPECT_EQ(player.Send("/v1/api/store/refresh/section?sectionId=NOPE").status, 400);
  EXPECT_EQ(player.State().Dump(), before);
}

// The catalogue refuses documents that would break a rule at run time.
TEST(StoreCatalogue, RefusesOffersWithoutASinglePriceAnUncappedAdvertOrATimerThatNeverRenews) {
  auto folder = FreshFolder("store_catalogue");
  auto offer = [](const std::string& price, const std::string& store) {
    return R"({"tabs":[{"tabId":"SHOP","localizationTag":"T"}],"blocks":[{"id":"b","tab":"SHOP","items":[{"id":"X",)"
           R"("type":"GENERIC","priceData":)" +
           price + R"(,"contents":[])" + (store.empty() ? "" : R"(,"store":)" + store) + "}]}]}";
  };
  struct Case {
    std::string document;
    bool ok;
  };
  for (const auto& c : {Case{offer(R"({"free":true})", ""), true},
                        Case{offer(R"({"free":true,"watchAd":true})", ""), false},
                        Case{offer(R"({})", ""), false},
                        Case{offer(R"({"watchAd":true})", ""), false},
                        Case{offer(R"({"watchAd":true})", R"({"limit":2})"), true},
                        Case{offer(R"({"free":true})", R"({"timed":true})"), false},
                        Case{offer(R"({"free":true})", R"({"renews":"MONTH"})"), false}}) {
    auto file = folder / "shop.json";
    std::ofstream(file) << c.document;
    std::string error;
    EXPECT_EQ(StoreCatalogue::Read(file, &error).has_value(), c.ok) << c.document << ": " << error;
  }
  std::filesystem::remove_all(folder);
}

// Blueprints beyond what a car's remaining ranks need come as coins, listed as an overflow.
TEST(StoreRewards, BlueprintsACarCannotUseOverflowIntoCoins) {
  auto text = files::Read(std::filesystem::path(DRAVIK_SOURCE_DIR) / "content/data/static_data.json");
  ASSERT_TRUE(text);
  auto data = json::Parse<StaticDataBlob>(*text);
  ASSERT_TRUE(data);
  const auto* config = data->GetDataWithID<DataCarConfig>("KESTREL_DUNE");
  ASSERT_TRUE(config && !config->Blueprints().empty());
  PlayerIdentity player;
  DataCarState car;
  car.id = "KESTREL_DUNE";
  car.rank = static_cast<int32_t>(config->Blueprints().size()) - 1;  // one rank to go
  player.unlockedCars.push_back(car);
  player.Refresh_Blueprints("KESTREL_DUNE", config->Blueprints().back() - 2);
  auto blueprints = ResourceValue::Create(ResourceType::Blueprint, R"({"id":"KESTREL_DUNE","value":5})");

  auto wrapper = StoreRewards({blueprints}, player, *data, nullptr);
  ASSERT_EQ(wrapper.rewards.size(), 2u);
  EXPECT_EQ(wrapper.rewards[0].value, R"({"id":"KESTREL_DUNE","value":2})");
  EXPECT_EQ(wrapper.rewards[1].ID(), ResourceType::SoftCurrency);
  EXPECT_EQ(wrapper.rewards[1].ValueAsInteger(), 3 * BLUEPRINT_OVERFLOW_COINS);
  ASSERT_TRUE(wrapper.triggeredOverflows);
  ASSERT_EQ(wrapper.triggeredOverflows->size(), 1u);
  EXPECT_EQ((*wrapper.triggeredOverflows)[0].overflowResource, wrapper.rewards[1]);
}

}  // namespace
}  // namespace dravik::server::testing
