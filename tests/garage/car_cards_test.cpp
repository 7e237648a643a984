// The garage's car cards against the sample game's data: what each state of a car shows, colours that
// every fill starts from afresh, the blueprint bar and the upgrade arrow, the sort of the grid, and an
// unlock that sends a waiting selection first and only once.
#include <gtest/gtest.h>

#include "data/api/requests/account.h"
#include "garage/garage/car_card_layout.h"
#include "garage/garage/car_ranking_widget.h"
#include "garage/garage/car_selection_view.h"
#include "frontend/pages/page_ids.h"
#include "garage/garage/garage_page.h"
#include "garage/garage_fixture.h"
#include "online/server_api.h"

namespace dravik::testing {
namespace {

// Logs in before each test, so that car configs and a sample player are at hand. The helpers look
// at cards and grid from outside, by active flags, child counts and corner positions.
class CarCardsTest : public GarageTest {
 protected:
  void SetUp() override { LogInFully(); }
  // Each card gets a root of its own, and a frame passes before it is returned. The card is filled
  // from the player passed here; a test that changes its player afterwards calls SetInfo to show
  // the change.
  Ref<CarSelectionItem> Card(const std::string& carId, const PlayerIdentity& player) {
    auto root = ui::Node::Root("Cards" + carId);
    auto card = garage::BuildCarSelectionCard(root, carId);
    card->Initialize(Config(carId), false, {}, {}, player);
    Step();
    return card;
  }
  // A missing part counts as off, so a false result does not tell a hidden part from one that the
  // card does not have.
  static bool On(const Ref<Object>& o) { return o && o->ActiveSelf(); }
  // The Garage tab, shown, with the cars loading one a frame.
  Ref<GaragePage> ShowGarage() {
    auto garage = Page::Create<GaragePage>(MainViewPage::TabSetup(std::string(PageIds::Main::GARAGE)));
    tabs->tab = garage;
    // Has to be set before OnShow starts the load. With no time budget the load pauses after each
    // card, which lets a test step in while the grid is half built.
    garage->CarSelection()->maxMillis = 0;
    garage->OnShow({});
    return garage;
  }
  // The number of cards a finished grid should hold: cars with an undefined tier are left out.
  // Each comparison adds 0 or 1 to the sum.
  static size_t TieredCars() {
    size_t n = 0;
    for (auto& config : garage::StaticBlob()->ConfigData()) n += config.GetTier() != CarTier::Undefined;
    return n;
  }
  // The lowest and highest y of a node's corners.
  static Vec2 Span(const Ref<Object>& o) {
    // The result is a range, not a point: x holds the lowest y and y the highest, so corners at
    // heights 100 and 300 give {100, 300}. It starts from the first corner, so that a zero no
    // corner has cannot widen it.
    auto corners = o->Get<ui::Rect>()->WorldCorners();
    Vec2 span{corners[0].y, corners[0].y};
    for (auto& c : corners) span = {std::min(span.x, c.y), std::max(span.y, c.y)};
    return span;
  }
  // Headers and grids are siblings in the container, so headers are skipped and the children of
  // the rest are counted. This counts the objects that are really there, including any that the
  // view's own item list has lost track of.
  static size_t CardsInGrids(const CarSelectionView& view) {
    size_t n = 0;
    for (auto& child : view.gridContainer->Children())
      if (!child->Get<GridHeader>()) n += child->ChildCount();
    return n;
  }
};

// Blueprints and garage level act separately on a locked car. With 9 of 10 blueprints, level 0
// shows the lock and greyscale, while level 1 shows it in reach and in colour. With 10 the unlock
// button appears even at level 0, next to the lock and the greyscale.
TEST_F(CarCardsTest, EachStateOfACarShowsItsParts) {
  struct Case {
    const char* name;
    std::string carId;
    int32_t blueprints;
    int32_t garageLevel;
    CarItem::Frame frame;
    bool locked, unlockButton, lock, inReach, greyscale, selected;
  };
  // ORRIN_RAPTOR is listed at garage level 1 and needs 10 blueprints to unlock.
  for (auto& c : {Case{"owned, selected", "DRAVIK_BASIC", 0, 0, CarItem::Frame::Selected, false, false, false, false, false, true},
                  Case{"owned", "KESTREL_DUNE", 0, 0, CarItem::Frame::Default, false, false, false, false, false, false},
                  Case{"out of reach", "ORRIN_RAPTOR", 9, 0, CarItem::Frame::Locked, true, false, true, false, true, false},
                  Case{"in reach", "ORRIN_RAPTOR", 9, 1, CarItem::Frame::Locked, true, false, false, true, false, false},
                  Case{"exactly enough", "ORRIN_RAPTOR", 10, 0, CarItem::Frame::Locked, true, true, true, false, true, false}}) {
    SCOPED_TRACE(c.name);
    auto player = Player();
    player.garageState.garageLevel = c.garageLevel;
    // Goes to the raptor in the owned cases too; there the count is 0 and the token text is not
    // checked.
    player.Refresh_Blueprints("ORRIN_RAPTOR", c.blueprints);
    auto card = Card(c.carId, player);
    EXPECT_EQ(card->IsLocked(), c.locked);
    EXPECT_EQ(On(card->frameDefault), c.frame == CarItem::Frame::Default);
    EXPECT_EQ(On(card->frameSelected), c.frame == CarItem::Frame::Selected);
    // The object named frameUnused is the one shown for the Locked frame.
    EXPECT_EQ(On(card->frameUnused), c.frame == CarItem::Frame::Locked);
    EXPECT_EQ(On(card->unlockButton), c.unlockButton);
    EXPECT_EQ(On(card->lockObject), c.lock);
    EXPECT_EQ(On(card->unLockObject), c.inReach);
    EXPECT_EQ(card->carImage->Material() == CanvasMaterial::Greyscale, c.greyscale);
    EXPECT_EQ(card->IsSelected(), c.selected);
    EXPECT_EQ(On(card->upgradeButton->OwnerRef()), c.selected);
    // Stats and rarity text take turns: an owned car shows its stats, a locked one its rarity.
    EXPECT_EQ(On(card->statsObject), !c.locked);
    EXPECT_EQ(card->carRarityText->Owner().ActiveSelf(), c.locked);
    if (c.locked) EXPECT_EQ(card->tokenSliderText->GetText(), fmt::format("{}/10", c.blueprints));
  }
}

TEST_F(CarCardsTest, AFillStartsFromTheTemplatesColoursSoReachAndUnlockRestoreThem) {
  auto player = Player();
  auto card = Card("ORRIN_RAPTOR", player);
  auto badge = card->coloredImages.front();
  auto makerAlpha = [&] { return card->textManufacturer->TextComponent()->GetColor().a; };
  // The sample player is below garage level 1, so the card starts out dimmed.
  EXPECT_FLOAT_EQ(badge->GetColor().a, CarItem::OUT_OF_REACH_ALPHA);
  EXPECT_FLOAT_EQ(makerAlpha(), CarItem::OUT_OF_REACH_ALPHA);
  // In reach: full alpha again on the coloured images and the texts.
  player.garageState.garageLevel = 1;
  card->SetInfo(player);
  EXPECT_FLOAT_EQ(badge->GetColor().a, 1);
  EXPECT_FLOAT_EQ(makerAlpha(), 1);
  EXPECT_EQ(card->carImage->Material(), CanvasMaterial::Normal);
  // Out of reach again, then owned: the maker's text is back at the template's colour.
  player.garageState.garageLevel = 0;
  card->SetInfo(player);
  // Owning the car outweighs the garage level, which is still 0. The fill just before dimmed the
  // card again, so the full alpha below has to come from the next one.
  player.unlockedCars.push_back(DataCarState::Create_DummyMinState(Config("ORRIN_RAPTOR")));
  card->SetInfo(player);
  EXPECT_FLOAT_EQ(badge->GetColor().a, 1);
  EXPECT_FLOAT_EQ(makerAlpha(), 1);
  EXPECT_FLOAT_EQ(card->carNameText->TextComponent()->GetColor().a, 1);
}

TEST_F(CarCardsTest, TheBlueprintBarAndTheUpgradeArrowFollowWhatThePlayerCanDo) {
  auto player = Player();
  // With the currency at zero, each later step adds one reason for the arrow at a time.
  player.inventory = {ResourceValue::Create(ResourceType::SoftCurrency, "0")};
  auto card = Card("DRAVIK_BASIC", player);
  EXPECT_FALSE(On(card->levelUpArrow));  // nothing affordable
  EXPECT_EQ(card->tokenSliderText->GetText(), "0/20");
  // Enough blueprints for the next rank light the arrow and fill the bar.
  player.Refresh_Blueprints("DRAVIK_BASIC", 20);
  card->SetInfo(player);
  EXPECT_TRUE(On(card->levelUpArrow));
  EXPECT_FLOAT_EQ(card->tokenSlider->FillAmount(), 1);
  // An affordable stat step lights it too (the first step of a level-0 stat costs 100).
  player.Refresh_Blueprints("DRAVIK_BASIC", 0);
  player.Refresh_AddResource(ResourceType::SoftCurrency, 100);
  card->SetInfo(player);
  EXPECT_TRUE(On(card->levelUpArrow));
  // At the top rank the bar is full, the maxed text shows and only stat steps could light the arrow.
  player.Refresh_AddResource(ResourceType::SoftCurrency, -100);
  player.GetCarStateToRefresh("DRAVIK_BASIC")->rank = 4;
  card->SetInfo(player);
  // The player holds no blueprints here, so the full bar comes from the rank and not from a count.
  EXPECT_FLOAT_EQ(card->tokenSlider->FillAmount(), 1);
  EXPECT_TRUE(On(card->rankMaxedText));
  EXPECT_FALSE(card->tokenSliderText->Owner().ActiveSelf());
  EXPECT_FALSE(On(card->levelUpArrow));
}

TEST_F(CarCardsTest, ARequirementOfZeroIsAFullBarNotADivisionByNothing) {
  auto player = Player();
  auto card = Card("ORRIN_RAPTOR", player);
  // A copy, so that the zero requirement stays in this test and does not reach the shared config.
  DataCarConfig free = Config("ORRIN_RAPTOR");
  // Entry 0 is the price of the unlock itself. At zero the fill would be 0 divided by 0, so the
  // card has to treat it as met: full bar, "0/0", unlockable without a single blueprint.
  free.blueprintTokensAtRank[0] = 0;
  card->Initialize(free, false, {}, {}, player);
  EXPECT_FLOAT_EQ(card->tokenSlider->FillAmount(), 1);
  EXPECT_EQ(card->tokenSliderText->GetText(), "0/0");
  EXPECT_TRUE(card->IsUnlockableNow());
}

TEST_F(CarCardsTest, TheTrophyBadgeShowsADashAndTheFirstRungForAnUnrankedCar) {
  auto root = ui::Node::Root("Ranking");
  auto badge = CarRankingWidget::Create(root, "Ranking");
  auto& config = Config("DRAVIK_BASIC");  // rungs at 150, 300, 450, 600
  DataCarState car = DataCarState::Create_DummyMinState(config);
  car.matchmakingRank.reset();
  badge->SetContent(config, car);
  EXPECT_EQ(badge->textTrophies->GetText(), "-");
  // A car without a rank gets the same progress as one ranked 0; the dash in the text is what
  // tells them apart.
  EXPECT_FLOAT_EQ(badge->trophyProgress->FillAmount(), config.GetRankProgress(0));
  car.matchmakingRank = 225;
  badge->SetContent(config, car);
  EXPECT_EQ(badge->textTrophies->GetText(), "225");
  // 225 lies between the rungs at 150 and 300: (225 - 150) / (300 - 150) = 0.5.
  EXPECT_FLOAT_EQ(badge->trophyProgress->FillAmount(), 0.5f);
  EXPECT_EQ(badge->buttonImage->GetColor(), garage::RarityColor(Rarity::Uncommon));
}

TEST_F(CarCardsTest, CardsSortByTierThenRarityThenStockPower) {
  auto root = ui::Node::Root("Sort");
  auto make = [&](const char* id, const char* tier, const char* rarity, int power) {
    // Sets just the id and the three values that the sort compares.
    DataCarConfig c;
    c.id = id;
    c.tier = tier;
    c.rarity = rarity;
    c.stats.stockPower = power;
    auto card = garage::BuildCarSelectionCard(root, id);
    card->Initialize(c, false, {}, {}, Player());
    return card;
  };
  std::vector<Ref<CarSelectionItem>> cards{make("C_EPIC", "C", "EPIC", 100), make("C_RARE_STRONG", "C", "RARE", 300),
                                           make("D_EPIC", "D", "EPIC", 900), make("C_RARE_WEAK", "C", "RARE", 200)};
  std::sort(cards.begin(), cards.end(), &CarSelectionItem::SortFunc);
  std::vector<std::string> order;
  order.reserve(cards.size());
  for (auto& c : cards) order.push_back(c->CarId());
  // D_EPIC leads despite having the most power, since tier is compared first. Within C, RARE comes
  // before EPIC, though C_EPIC is the weakest; the two RARE cars are then ordered 200 before 300.
  EXPECT_EQ(order, (std::vector<std::string>{"D_EPIC", "C_RARE_WEAK", "C_RARE_STRONG", "C_EPIC"}));
}

TEST_F(CarCardsTest, UnlockSendsTheWaitingSelectionFirstAndIgnoresTapsWhileItWaits) {
  ServerAPI::API_GetIdentity(Priority::Major, {}, {});
  ASSERT_TRUE(RunUntil([&] { return manager->TryGetCache<PlayerIdentity>() != nullptr; }));
  auto player = *manager->TryGetCache<PlayerIdentity>();
  player.Refresh_Blueprints("ORRIN_RAPTOR", 10);
  // The changed copy is written back, so that the cached identity agrees with the player the card
  // is filled from.
  manager->SetCache(player);
  std::string unlockAnswer = R"({"selectedCarID":"ORRIN_RAPTOR","carState":{"id":"ORRIN_RAPTOR","rank":1,)"
                             R"("fuel":{"value":5,"generatedMax":5,"epoch":1700000000,"generatedValue":1,"interval":720}},)"
                             R"("garageState":{"garageLevel":0,"currentGarageTokens":0},)"
                             R"("inventory":{"inventory":[],"blueprints":[],"availableImportParts":[]}})";
  // The reply captures unlockAnswer by reference, so rewriting the string further down changes
  // what the second unlock is told.
  Script("/v1/api/car/unlock", {[&](const Recorded&, Reply& res) {
           res.SetHeader("x-time", "1700000000");
           res.SetContent(unlockAnswer, "application/json");
         }});
  Script("/v1/api/player/update", {[&](const Recorded&, Reply& res) {
           res.SetHeader("x-time", "1700000000");
           res.SetContent(playerText, "application/json");
         }});
  auto card = Card("ORRIN_RAPTOR", player);
  ASSERT_TRUE(On(card->unlockButton));
  // A selection made before is still waiting.
  request::UpdateIdentity select;
  select.selectedCar = "DRAVIK_BASIC";
  // Stays queued instead of going out now, which leaves it for the unlock to send.
  manager->DeferWebRequest(select);
  // Drops the login and identity requests from the record, so the path check below sees what the
  // taps cause.
  ClearReceived();
  card->OnClick_Unlock();
  // If this second tap were taken, a second unlock path would appear in the list below.
  card->OnClick_Unlock();
  EXPECT_TRUE(card->IsUnlocking());
  ASSERT_TRUE(RunUntil([&] { return !card->IsUnlocking(); }));
  std::vector<std::string> paths;
  for (auto& r : Received())
    if (r.path.starts_with("/v1/api/")) paths.push_back(r.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"/v1/api/player/update", "/v1/api/car/unlock"}));
  // The unlocked car stays the selected one: the older choice went first.
  EXPECT_EQ(manager->TryGetCache<PlayerIdentity>()->selectedCarID, "ORRIN_RAPTOR");
  EXPECT_NE(manager->TryGetCache<PlayerIdentity>()->FindCarState("ORRIN_RAPTOR"), nullptr);

  // A later unlock goes to the server again: the first answer is not kept to answer it.
  for (size_t at; (at = unlockAnswer.find("ORRIN_RAPTOR")) != std::string::npos;)
    unlockAnswer.replace(at, 12, "TALLOW_HAULER");
  // Taken from the cache again, because the first unlock changed it; the older copy would bring
  // back a player without the raptor.
  auto next = *manager->TryGetCache<PlayerIdentity>();
  next.Refresh_Blueprints("TALLOW_HAULER", 10);
  manager->SetCache(next);
  auto other = Card("TALLOW_HAULER", next);
  other->OnClick_Unlock();
  ASSERT_TRUE(RunUntil([&] { return !other->IsUnlocking(); }));
  // The record was not cleared in between, so the two are the raptor's request and this one.
  EXPECT_EQ(Received("/v1/api/car/unlock").size(), 2u);
  EXPECT_EQ(manager->TryGetCache<PlayerIdentity>()->selectedCarID, "TALLOW_HAULER");
}

TEST_F(CarCardsTest, LeavingTheTabWhileTheCardsLoadBuildsTheWholeGridOnReturn) {
  ServerAPI::API_GetIdentity(Priority::Major, {}, {});
  ASSERT_TRUE(RunUntil([&] { return manager->TryGetCache<PlayerIdentity>() != nullptr; }));
  auto garage = ShowGarage();
  auto& view = *garage->CarSelection();
  ASSERT_TRUE(RunUntil([&] { return view.Items().size() >= 2; }));
  // Makes sure the load really is interrupted: with all the cards already there, hiding the tab
  // would test nothing.
  ASSERT_LT(view.Items().size(), TieredCars());
  garage->OnHide();  // the tab slides away: the load's tasks end with the content
  Step(3);
  garage->OnShow({});
  ASSERT_TRUE(RunUntil([&] { return garage->MenuState() == GaragePage::GarageMenuState::Available; }));
  EXPECT_TRUE(view.AllCarItemsInitialized());
  // Checked both ways: the view's list must be complete, and the objects in the grids must match
  // it. Leftovers of the first load could slip past the list alone.
  EXPECT_EQ(view.Items().size(), TieredCars());
  EXPECT_EQ(CardsInGrids(view), TieredCars());  // no card left over from the first load
  EXPECT_TRUE(view.GetSelectionItem("GRANITE_MONARCH"));
}

TEST_F(CarCardsTest, EachTiersHeaderAndItsCardsComeIntoViewInBothShapes) {
  ServerAPI::API_GetIdentity(Priority::Major, {}, {});
  ASSERT_TRUE(RunUntil([&] { return manager->TryGetCache<PlayerIdentity>() != nullptr; }));
  for (Vec2i screen : {Vec2i{1080, 1920}, Vec2i{1920, 1080}}) {
    SCOPED_TRACE(screen.x > screen.y ? "landscape" : "portrait");
    // Set before the page is built, so that the garage comes up in the shape under test.
    input.SetScreenSize(screen);
    auto garage = ShowGarage();
    auto& view = *garage->CarSelection();
    ASSERT_TRUE(RunUntil([&] { return garage->MenuState() == GaragePage::GarageMenuState::Available; }));
    EXPECT_EQ(view.Compact(), screen.x > screen.y);
    // Each tier in turn: its header and its first row of cards lie whole inside the view.
    Vec2 viewport = Span(view.OwnerRef());
    for (const char* carId : {"DRAVIK_BASIC", "ORRIN_RAPTOR", "GRANITE_MONARCH"}) {
      SCOPED_TRACE(carId);
      auto card = view.GetSelectionItem(carId);
      ASSERT_TRUE(card);
      view.FocusOnCarItem(card);
      Step(2);
      auto grid = card->Owner().Parent();
      // A tier's header is the sibling right before its grid: a grid at index 1 has its header at
      // 0. The index is cast to an unsigned type, so this relies on a grid never coming first in
      // the container.
      auto header = grid->Parent()->Child(static_cast<size_t>(grid->SiblingIndex() - 1));
      ASSERT_TRUE(header->Get<GridHeader>());
      for (Vec2 span : {Span(header), Span(card->OwnerRef())}) {
        // Span's x is the bottom and its y the top, so these two lines say that the node is
        // neither cut off below nor above, with half a unit for rounding.
        EXPECT_GE(span.x, viewport.x - 0.5f);
        EXPECT_LE(span.y, viewport.y + 0.5f);
      }
      // Being in view is not enough: a header squashed to nothing would pass the checks above.
      EXPECT_GE(header->Get<ui::Rect>()->Size().y, GridHeader::COMPACT_HEIGHT);
    }
    garage->OnHide();
    // The page must be gone before the next shape builds its own; the step after it gives the
    // destruction a frame.
    Object::Destroy(garage->OwnerRef());
    Step();
  }
}

TEST_F(CarCardsTest, TheGridScrollsToItsLastRowWholeInALandscapeWindow) {
  ServerAPI::API_GetIdentity(Priority::Major, {}, {});
  ASSERT_TRUE(RunUntil([&] { return manager->TryGetCache<PlayerIdentity>() != nullptr; }));
  input.SetScreenSize({1920, 1080});
  auto garage = ShowGarage();
  auto& view = *garage->CarSelection();
  ASSERT_TRUE(RunUntil([&] { return garage->MenuState() == GaragePage::GarageMenuState::Available; }));
  Step(3);
  // Guards the premise: the checks below are about the compact layout, which a wide screen is
  // meant to choose.
  ASSERT_TRUE(view.Compact());
  // Scrolled to its end, the content reaches the view's bottom edge, no card hangs below the content,
  // and the last tier's card lies whole inside the view.
  view.scrollRect->SetVerticalNormalizedPosition(0);
  Step(3);
  Vec2 viewport = Span(view.OwnerRef());
  auto content = view.scrollRect->content;
  for (auto& item : view.Items()) {
    SCOPED_TRACE(item->CarId());
    Vec2 span = Span(item->OwnerRef());
    EXPECT_GE(span.x, Span(content->OwnerRef()).x - 0.5f);
    // At the end of the scroll, earlier rows may have left the view at the top, so just the last
    // tier's car is held to the view's edges.
    if (item->CarId() == "GRANITE_MONARCH") {
      EXPECT_GE(span.x, viewport.x - 0.5f);
      EXPECT_LE(span.y, viewport.y + 0.5f);
    }
  }
  // Near in both directions: the content neither stops short of the view's bottom edge nor runs on
  // below it.
  EXPECT_NEAR(Span(content->OwnerRef()).x, viewport.x, 0.5f);
}

}  // namespace
}  // namespace dravik::testing
