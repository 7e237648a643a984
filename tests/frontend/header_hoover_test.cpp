/*
 * Follows a gain from the player's cached data to the menu header: watchers notice a cache refresh
 * and hand the gain to the ResourceHoover, which flies pooled icons to a landing spot while the
 * counter holds the amount back. Other tests drive the header itself: its visible groups, back
 * button, player name, and the retry after failed refreshes. Data changes go through the
 * connection's cache, and the tests then step frames, because a gain is queued first and takes off
 * on a later step.
 */
#include <gtest/gtest.h>

#include <set>

#include "frontend/buttons/ui_bank.h"
#include "frontend/widgets/counters/currency_view.h"
#include "frontend/widgets/header/menu_header.h"
#include "frontend/widgets/hoover/hoover_helper.h"
#include "frontend/widgets/hoover/resource_hoover.h"
#include "frontend/widgets/resources/resource_util.h"
#include "frontend_fixture.h"
#include "online/connection_manager.h"
#include "toolbox/json_fields.h"

namespace dravik::testing {
namespace {

class HeaderHooverTest : public FrontendTest {
 protected:
  // The connection comes first because the header, counters and watchers under test live on its
  // cache. The small table makes the expected texts independent of the game's real translations;
  // "You" is what the nameless player test looks for.
  HeaderHooverTest() {
    connection = Object::Create("Connection")->Add<ConnectionManager>();
    connection->SetForceOffline(false);
    LocalizationHelper::LoadTable(Language::English, "FORMAT_EMPTY,{0}\nGENERAL_YOU,You\n");
  }
  // Searches the object and then its children, depth first, for a text that matches exactly: "+5"
  // is not found in "+50".
  static bool HasText(const Object& o, const std::string& text) {
    for (auto& t : o.GetAll<ui::Text>())
      if (t->GetText() == text) return true;
    for (auto& c : o.Children())
      if (HasText(*c, text)) return true;
    return false;
  }

  // Builds a whole new identity on each call, so a reputation or name that is not passed goes back
  // to its default instead of keeping the last value. The cache is filled before the refresh is
  // announced, so that listeners read the new identity.
  void SetCoins(int64_t soft, int64_t reputation = 0, std::string name = "Mara") {
    PlayerIdentity identity;
    identity.playerName = std::move(name);
    identity.ftueState = EnumText(FtueState::X_Complete);
    identity.inventory = {ResourceValue::Create(ResourceType::SoftCurrency, std::to_string(soft)),
                                    ResourceValue::Create(ResourceType::Reputation, std::to_string(reputation))};
    connection->SetCache(identity);
    connection->OnCacheRefreshed(typeid(PlayerIdentity));
  }
  Ref<HooverResourceTarget> Spot(const char* type) {
    auto o = Object::CreateInactive("Spot", root);
    ui::Node(o).Size(80, 80).At(0, 800);
    // The type is set while the object is still inactive, so the spot already has it when it
    // becomes active.
    auto t = o->Add<HooverResourceTarget>();
    t->resourceType = type;
    o->SetActive(true);
    return t;
  }
  Ref<ResourceHoover> Hoover() {
    auto hoover = ResourceHoover::Create();
    Step();
    return hoover;
  }
  // Icons in use, worked out as the pool's size less its free items. Zero therefore also shows
  // that landed icons went back to the pool.
  int Flying(const ResourceHoover& hoover) { return ResourceHoover::POOL_SIZE - hoover.FreeItems(); }

  Ref<ConnectionManager> connection;
};

TEST_F(HeaderHooverTest, HeaderStatesShowTheirGroupsAndInheritKeepsAll) {
  auto header = MenuHeader::Create();
  Step();
  // A group counts as shown only if it is both visible and touchable; a faded group that still
  // took touches would fail neither half alone, so both are asked.
  auto shown = [](const Ref<ui::CanvasGroup>& g) { return g->alpha > 0.5f && g->blocksRaycasts; };
  struct Case {
    HeaderState state;
    bool header, profile, back, rep, currency;
  };
  using enum HeaderState;
  // The flags are read from each group on its own, not combined with its parents. That is why None
  // expects the currency groups on although the root that carries the header is off. Back is the
  // one state here that turns them off.
  for (auto c : {Case{None, false, false, false, false, true}, Case{Currency, true, false, false, false, true},
                 Case{CurrencyProfile, true, true, false, false, true}, Case{CurrencyBack, true, false, true, false, true},
                 Case{Back, true, false, true, false, false}, Case{CurrencyProfileRep, true, true, false, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.state));
    MenuHeader::SetHeaderState(c.state);
    MenuHeader::SetHeaderState(Inherit);
    EXPECT_EQ(header->State(), c.state);
    EXPECT_EQ(shown(header->rootCanvas), c.header);
    EXPECT_EQ(shown(header->profileCanvas), c.profile);
    EXPECT_EQ(shown(header->backCanvas), c.back);
    EXPECT_EQ(shown(header->repCanvas), c.rep);
    for (auto& g : header->currencyCanvases) EXPECT_EQ(shown(g), c.currency);
  }
}

TEST_F(HeaderHooverTest, HeaderBackClosesOnlyAStackedPage) {
  auto header = MenuHeader::Create();
  auto tab = MakePage("TAB", PageType::MainPage);
  tabs->tab = tab;
  // Only made here, not yet on the stack, so the first click finds a depth of 0 and nothing to
  // close. The Push below gives the second click its page.
  MakePage("POPUP", PageType::Popup);
  Step();
  header->OnClick_BackButton();
  EXPECT_EQ(manager->Depth(), 0) << "a main page stays";
  manager->Push("POPUP");
  header->OnClick_BackButton();
  EXPECT_EQ(manager->Depth(), 0);
}

TEST_F(HeaderHooverTest, FailedRefreshesKeepOneRetryAndOneTeamSubscription) {
  SetCoins(10);
  connection->SetCache(answer::TeamsTrackWrapper{});
  MenuHeader::forcedNetworkErrors = true;  // retries after 0.1 s
  auto header = MenuHeader::Create();
  Step();
  // Counts the header's children by name, adding 1 for each match, so a second subscription would
  // show up as 2.
  auto teamHandlers = [&] {
    int n = 0;
    for (auto& child : header->Owner().Children()) n += child->Name() == "TeamsHandler";
    return n;
  };
  EXPECT_EQ(header->textPlayerName->LocalizedString(), "Mara");
  EXPECT_EQ(teamHandlers(), 1);
  // Six failed refreshes in a row, three for the team and three for the identity, all before the
  // next step, so no retry can run in between.
  for (int i = 0; i < 3; ++i) {
    header->OnTeamTrackWrapperRefreshed(nullptr);
    header->OnIdentityRefreshed(nullptr);
  }
  EXPECT_TRUE(header->RetryPending());
  EXPECT_EQ(header->textPlayerName->LocalizedString(), "");
  StepSeconds(0.5);
  EXPECT_FALSE(header->RetryPending()) << "three failures waited in one retry";
  EXPECT_EQ(header->textPlayerName->LocalizedString(), "Mara");
  EXPECT_EQ(teamHandlers(), 1) << "the retry asked the same team subscription again";
  EXPECT_EQ(header->Teams(), MenuHeader::TeamsState::Initialized);
  EXPECT_EQ(header->textTeamName->Key(), "MENU_TEAMS_NO_TEAM");
  // The flag is static and would carry over into the tests that follow.
  MenuHeader::forcedNetworkErrors = false;
}

TEST_F(HeaderHooverTest, APlayerWithoutANameYetIsYou) {
  SetCoins(10, 0, "");
  auto header = MenuHeader::Create();
  Step();
  EXPECT_EQ(header->textPlayerName->LocalizedString(), "You");
  SetCoins(10, 0, "Mara");
  Step();
  EXPECT_EQ(header->textPlayerName->LocalizedString(), "Mara");
}

TEST_F(HeaderHooverTest, GainsFlyNormalisedCountsAndWaitUnderABlockingPage) {
  auto hoover = Hoover();
  Spot("SOFT_CURRENCY");
  struct Case {
    ResourceType type;
    int amount, icons;
  };
  // Small amounts fly one icon per unit, 12 for 12, while large ones stop growing: 40,000 and
  // 100,000 coins both give 60 icons.
  for (auto c : {Case{ResourceType::SoftCurrency, 5, 5}, Case{ResourceType::SoftCurrency, 12, 12},
                 Case{ResourceType::SoftCurrency, 40000, 60}, Case{ResourceType::HardCurrency, 4000, 60},
                 Case{ResourceType::SoftCurrency, 100000, 60}})
    EXPECT_EQ(hoover->GetNormalizedValue(c.type, c.amount), c.icons) << c.amount;

  hoover->Activate(ResourceValue::Create(ResourceType::SoftCurrency, "5"));
  // Asked before any frame has passed: the gain counts as under way from the moment it is
  // activated, not from take-off.
  EXPECT_TRUE(ResourceHoover::IsHoovering(ResourceType::SoftCurrency));
  Step(2);
  EXPECT_EQ(Flying(*hoover), 5);
  EXPECT_TRUE(HasText(hoover->amountParent->Owner(), "+5")) << "the gain's label reads +5";
  EXPECT_EQ(ResourceHoover::GetHooverResourceAmount(ResourceType::SoftCurrency), 5);
  EXPECT_EQ(ResourceHoover::GetHooverResourceAmount(ResourceType::Blueprint), 0);
  StepSeconds(2.5);
  EXPECT_EQ(Flying(*hoover), 0);
  EXPECT_EQ(ResourceHoover::GetHooverResourceAmount(ResourceType::SoftCurrency), 0);

  // Under a page that blocks flights the gain waits, and flies once the page closes.
  Page::Create<Page>({.id = "SHOP", .type = PageType::Fullscreen, .blockHoover = true});
  manager->Push("SHOP");
  hoover->Activate(ResourceValue::Create(ResourceType::SoftCurrency, "7"));
  StepSeconds(1);
  EXPECT_EQ(Flying(*hoover), 0);
  // No icon is in the air, yet the waiting 7 already counts as under way, so a counter can hold it
  // back during the wait too.
  EXPECT_EQ(ResourceHoover::GetHooverResourceAmount(ResourceType::SoftCurrency), 7);
  manager->Pop("SHOP");
  Step(2);
  EXPECT_EQ(Flying(*hoover), 7);
}

TEST_F(HeaderHooverTest, ABlueprintGainFliesItsCountAndAGainOfNothingShowsNothing) {
  auto hoover = Hoover();
  Spot("BLUEPRINT");
  // Both types used below have a landing spot, so when nothing flies the reason is the amount and
  // not a missing target.
  Spot("SOFT_CURRENCY");
  // A car's blueprints are a structured value: the count is inside it.
  hoover->Activate(ResourceValue::Create(ResourceType::Blueprint, R"({"id":"car_buggy","value":3})"));
  Step(2);
  EXPECT_EQ(Flying(*hoover), 3);
  EXPECT_TRUE(HasText(hoover->amountParent->Owner(), "+3"));
  EXPECT_FALSE(HasText(hoover->amountParent->Owner(), "+0"));
  StepSeconds(4);
  ASSERT_EQ(Flying(*hoover), 0);

  // Zero, a negative number, text that is no number, a structured zero and broken JSON must all
  // end the same way: no batch, no icon and no "+0" label.
  for (auto& gain : {ResourceValue::Create(ResourceType::SoftCurrency, "0"),
                     ResourceValue::Create(ResourceType::SoftCurrency, "-5"),
                     ResourceValue::Create(ResourceType::SoftCurrency, "lots"),
                     ResourceValue::Create(ResourceType::Blueprint, R"({"id":"car_buggy","value":0})"),
                     ResourceValue::Create(ResourceType::Blueprint, "not json")}) {
    SCOPED_TRACE(gain.value);
    hoover->Activate(gain);
    EXPECT_FALSE(ResourceHoover::IsHoovering(gain.ID()));
    Step(2);
    EXPECT_EQ(Flying(*hoover), 0);
    EXPECT_TRUE(hoover->ActiveBatches().empty());
    EXPECT_FALSE(HasText(hoover->amountParent->Owner(), "+0"));
  }
}

// No spot is made and there is no header to offer one, so the lookup for a target comes back
// empty. The gain must neither start a batch nor take icons from the pool.
TEST_F(HeaderHooverTest, AGainWithoutALandingSpotFliesNothingAndRaisesNothing) {
  auto hoover = Hoover();
  hoover->Activate(ResourceValue::Create(ResourceType::Reputation, "30"));
  Step(3);
  EXPECT_EQ(Flying(*hoover), 0);
  EXPECT_TRUE(hoover->ActiveBatches().empty());
}

TEST_F(HeaderHooverTest, TheHeaderCatchesTheGainsThatHaveNoCounter) {
  auto hoover = Hoover();
  auto header = MenuHeader::Create();
  Step();
  ASSERT_TRUE(header->gainSpot);
  struct Case {
    ResourceValue gain;
    int icons;
  };
  for (auto& c : {Case{ResourceValue::Create(ResourceType::Blueprint, R"({"id":"car_buggy","value":3})"), 3},
                  Case{ResourceValue::Create(ResourceType::GarageToken, "4"), 4},
                  Case{ResourceValue::Create(ResourceType::VictoryPoint, "2"), 2},
                  Case{ResourceValue::Create(ResourceType::SoftCurrency, "5"), 5}}) {
    SCOPED_TRACE(c.gain.value);
    hoover->Activate(c.gain);
    Step(2);
    ASSERT_EQ(hoover->ActiveBatches().size(), 1u);
    // A reference into the running batch, so it is read before the StepSeconds below lets that
    // batch finish.
    auto& items = hoover->ActiveBatches()[0].activeItems;
    ASSERT_EQ(static_cast<int>(items.size()), c.icons);
    bool counted = c.gain.ID() == ResourceType::SoftCurrency;
    EXPECT_EQ(items[0]->Target() == header->gainSpot, !counted) << "a counted resource lands on its counter";
    EXPECT_EQ(items[0]->Target()->ScaleToZero(), !counted);
    StepSeconds(3);
    // An assertion that stops the test, because the next round expects its own batch to be the
    // only one.
    ASSERT_EQ(Flying(*hoover), 0);
  }
}

TEST_F(HeaderHooverTest, ACounterHoldsWhatFliesAndCountsUpOnceTheFirstIconLands) {
  SetCoins(0);
  auto hoover = Hoover();
  Spot("SOFT_CURRENCY");
  auto label = ui::Node(root).Add<ui::Text>("Coins");
  auto view = label->Owner().Add<CurrencyView>();
  view->text = label;
  view->SetInventoryID(ResourceType::SoftCurrency);
  // Turns a rise in the cached inventory into a gain: the test itself never calls Activate here.
  // The steps that follow let it see 0 coins first, so that 10,000 is a rise of the full amount.
  auto watcher = Object::Create("Watcher")->Add<CurrencyHoover>(ResourceType::SoftCurrency);
  Step(3);
  EXPECT_EQ(view->Shown(), "0");

  SetCoins(10000);
  EXPECT_EQ(view->Shown(), "0") << "the counter holds back what flies";
  // Both times are in seconds, and -1 means not seen yet. The loop covers 6 s at 60 frames a
  // second and notes the first frame on which each event shows.
  double firstLanding = -1, done = -1;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    Step();
    double t = frame / 60.0;
    auto& batches = hoover->ActiveBatches();
    if (firstLanding < 0 && !batches.empty() && batches.front().IsReady()) firstLanding = t;
    if (firstLanding < 0) EXPECT_EQ(view->Shown(), "0") << "no count before the first icon lands, t=" << t;
    if (done < 0 && view->Shown() == "10000") done = t;
  }
  ASSERT_GT(firstLanding, 0);
  ASSERT_GT(done, 0);
  // The tolerance of 0.15 s is 9 frames, which leaves room for the count to start or end a few
  // frames off.
  EXPECT_NEAR(done - firstLanding, 2.0, 0.15) << "10,000 counts for 2 s";

  // A watcher takes a loss without a flight.
  SetCoins(50);
  // The drop from 10,000 to 50 is a negative difference, which must leave the queue empty.
  Step(3);
  EXPECT_TRUE(hoover->Queue().empty());
  EXPECT_TRUE(watcher->Initialized());
}

TEST_F(HeaderHooverTest, WhatARaceBringsFliesIntoTheNextMenusHeader) {
  auto& scenes = World::Get().Scenes();
  // Loading a scene would otherwise take the connection with it, and the cache has to outlive the
  // menu, the race and the next menu.
  scenes.KeepAcrossLoads(connection->OwnerRef());
  // Each menu scene makes its own header, whose coin counter is the landing spot.
  scenes.Register("scene_MainMenu", [](Scene&) {
    auto header = ui::Node::Root("Header");
    auto spot = Object::CreateInactive("Coins", header.Obj());
    ui::Node(spot).Size(80, 80).At(0, 800);
    spot->Add<HooverResourceTarget>()->resourceType = "SOFT_CURRENCY";
    spot->SetActive(true);
  });
  scenes.Register("scene_Race", [](Scene&) {});
  SetCoins(100);
  scenes.LoadNow("scene_MainMenu");
  auto hoover = ResourceHoover::Persistent();
  auto watchers = CreateHooverWatchers();
  EXPECT_EQ(ResourceHoover::Persistent(), hoover) << "one flight layer for the run";
  EXPECT_EQ(CreateHooverWatchers(), watchers);
  // Lets the watchers take 100 coins as their starting point, so the later 150 reads as a gain of
  // 50.
  Step(3);

  scenes.LoadNow("scene_Race");
  Step();
  ASSERT_TRUE(hoover);
  ASSERT_TRUE(watchers);
  SetCoins(150);  // the race's prize, noticed during the race
  StepSeconds(1);
  EXPECT_EQ(Flying(*hoover), 0) << "nothing flies over the race";
  // The race scene registers no landing spot. The 50 coins stay on hold here and take off once the
  // next menu has made its own counter.
  EXPECT_EQ(ResourceHoover::GetHooverResourceAmount(ResourceType::SoftCurrency), 50);

  scenes.LoadNow("scene_MainMenu");
  Step(2);
  EXPECT_EQ(Flying(*hoover), hoover->GetNormalizedValue(ResourceType::SoftCurrency, 50));
  StepSeconds(3);
  EXPECT_EQ(Flying(*hoover), 0);
  EXPECT_EQ(ResourceHoover::GetHooverResourceAmount(ResourceType::SoftCurrency), 0);
}

TEST_F(HeaderHooverTest, ImportPartsLeaguePointsAndSeasonPointsFlyTheirGains) {
  auto hoover = Hoover();
  Spot("");  // one spot catches every type
  auto parts = Object::Create("Parts")->Add<ImportPartHoover>();
  auto season = Object::Create("Season")->Add<SeasonPointHoover>();
  auto league = Object::Create("League")->Add<LeaguePointHoover>();
  // Sends the full stock of parts, as the server would, not a change; the watcher has to find the
  // difference itself. Nitros are left out of the list at 0, so they later arrive as a kind not
  // seen before.
  auto sendParts = [&](int32_t engines, int32_t nitros) {
    PlayerIdentity identity;
    identity.ftueState = EnumText(FtueState::X_Complete);
    identity.availableImportParts = {DataImportPart::Refresh_Create(Rarity::Rare, CarTier::D, StatId::Engine, engines)};
    if (nitros > 0)
      identity.availableImportParts.push_back(
          DataImportPart::Refresh_Create(Rarity::Epic, CarTier::D, StatId::Nitro, nitros));
    connection->SetCache(identity);
    connection->OnCacheRefreshed(typeid(PlayerIdentity));
  };
  auto sendSeason = [&](std::optional<int32_t> score) {
    answer::SeasonWrapper wrapper;
    if (score) wrapper.seasonState.emplace().currentScore = *score;
    connection->SetCache(wrapper);
    connection->OnCacheRefreshed(typeid(answer::SeasonWrapper));
  };
  sendParts(2, 0);
  sendSeason(10);
  Step(3);
  ASSERT_TRUE(parts->Initialized());
  ASSERT_TRUE(season->Initialized());
  EXPECT_FALSE(league->Initialized()) << "the league watcher waits until the league is open";

  // A new kind flies its whole count, a known kind its difference; a loss flies nothing.
  sendParts(5, 3);
  sendSeason(std::nullopt);  // no season state: ignored
  sendSeason(25);
  // Read before the next step, while the gains still wait in the queue. Engines went from 2 to 5
  // and give 3, nitros are new and give all 3, and the season went from 10 to 25 and gives 15. The
  // update without a state in between did not reset that 10.
  std::vector<std::pair<ResourceType, int64_t>> queued;
  for (auto& q : hoover->Queue()) queued.emplace_back(q.item.ID(), ResourceHoover::AmountOf(q.item));
  EXPECT_EQ(queued, (std::vector<std::pair<ResourceType, int64_t>>{
                        {ResourceType::ImportPart, 3}, {ResourceType::ImportPart, 3}, {ResourceType::SeasonPoint, 15}}));
  // Both part gains read as ImportPart with 3, so the amounts alone cannot tell them apart;
  // parsing the second one shows that it is the nitros.
  DataImportPart part;
  ASSERT_TRUE(ResourceUtil::TryParseImportPart(hoover->Queue()[1].item, part));
  EXPECT_EQ(part.GetStatId(), StatId::Nitro);
  Step(2);
  EXPECT_EQ(Flying(*hoover), 3 + 3 + hoover->GetNormalizedValue(ResourceType::SeasonPoint, 15));
  StepSeconds(3);
  // Engines fall from 5 to 1 and nitros stay at 3, so neither kind has a gain to fly.
  sendParts(1, 3);
  Step(2);
  EXPECT_TRUE(hoover->Queue().empty());
  EXPECT_EQ(Flying(*hoover), 0);
}

TEST_F(HeaderHooverTest, ACoinTurnsThroughItsSheetInFlightAndLandsAsItsIcon) {
  auto bank = Object::Create("Bank")->Add<UIBank>();
  auto texture = UIBank::WhiteTexture();
  std::vector<ui::Sprite> sheet;
  // Each frame is a column one pixel wide, so the left edge, 0 to 3, tells which frame is showing.
  for (int i = 0; i < 4; ++i) sheet.push_back({.texture = texture, .pixelMin = {i, 0}, .pixelMax = {i + 1, 4}});
  bank->spriteSheets = {{"REWARD_SOFT_CURRENCY", sheet}};
  ui::Sprite icon{.texture = texture, .pixelMin = {0, 2}, .pixelMax = {4, 4}};
  bank->sprites = {{"ICON_SOFT_CURRENCY", icon}};
  auto hoover = Hoover();
  Spot("SOFT_CURRENCY");
  hoover->Activate(ResourceValue::Create(ResourceType::SoftCurrency, "1"));
  Step(2);
  ASSERT_EQ(hoover->ActiveBatches().size(), 1u);
  auto item = hoover->ActiveBatches()[0].activeItems.at(0);
  ASSERT_TRUE(item->FliesPicture());
  // Collects the left edges seen. The icon also starts at 0, so it could not add a fifth value.
  std::set<float> frames;
  // The check for an active object ends the loop if the icon lands early. Times below zero are
  // passed over, since only the flight itself is sampled.
  while (item->Owner().ActiveSelf() && item->Timer() < 1.0f) {
    Step();
    if (item->Timer() >= 0) frames.insert(item->image->GetSprite().pixelMin.x);
  }
  EXPECT_EQ(frames.size(), 4u) << "every frame of the sheet shows on the way";
  EXPECT_FALSE(item->glyph->Enabled());
  while (item->Owner().ActiveSelf() && item->Timer() < 1.3f) Step();
  EXPECT_EQ(item->image->GetSprite(), icon) << "the last part of the flight shows the icon";
}

}  // namespace
}  // namespace dravik::testing
