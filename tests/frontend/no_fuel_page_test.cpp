// The out-of-fuel page against a scripted server: the full-tank price against the player's money, the
// purchase it sends, and a tank that fills after the page has gone.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "frontend/pages/fuel/no_fuel_page.h"
#include "frontend/pages/page_ids.h"
#include "frontend_fixture.h"
#include "online/online_fixture.h"

namespace dravik::testing {
namespace {

// Used for both the price in the static data and the player's money, so COST and COST - 1 lie on
// either side of the limit.
constexpr int COST = 200;

// Replaces the first match. A missing match fails the test, but ASSERT_NE returns from this
// function only, so the caller carries on with the text unchanged.
void Replace(std::string& text, std::string_view from, std::string_view to) {
  auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

class NoFuelPageTest : public OnlineTest {
 protected:
  // The player owns one car with an empty tank that fills in one go `fillSeconds` after the server's now.
  void SetUpPlayer(int money, int fillSeconds = 3600) {
    // The texts are edited before LogInFully at the end, so the login finds this price, money and
    // fuel. Doubled braces are literal ones for fmt.
    Replace(staticText, R"("adData": {"priceType": "HARD_CURRENCY", "cost": 0, "fuelPerAd": 1})",
            fmt::format(R"("adData": {{"priceType": "SOFT_CURRENCY", "cost": {}, "fuelPerAd": 1}})", COST));
    Replace(playerText, R"({"id": "SOFT_CURRENCY", "value": "1500"})",
            fmt::format(R"({{"id": "SOFT_CURRENCY", "value": "{}"}})", money));
    // One interval generates 5 and the maximum is 5, so the tank goes from 0 to full in a single
    // step: with fillSeconds 3 it is empty until second 3 and then holds 5.
    Replace(playerText, R"("value": 3, "generatedMax": 5, "epoch": 1000, "generatedValue": 1, "interval": 720)",
            fmt::format(R"("value": 0, "generatedMax": 5, "epoch": 1700000000, "generatedValue": 5, "interval": {})",
                        fillSeconds));
    world.AddSystem(&input);
    world.AddSystem(&ui);
    input.SetScreenSize({1080, 1920});
    auto canvasRoot = Object::Create("Canvas");
    canvasRoot->Add<ui::Canvas>();
    canvasRoot->Add<ui::Raycaster>();
    Object::Create("Back")->Add<AndroidBackListener>();
    pages = Object::Create("Pages")->Add<PageManager>();
    tabs = Object::Create("Tabs")->Add<RecordingTabs>();
    // One recording object serves as both the tab bar and the analytics.
    pages->SetMainTabs(Ref<IMainTabs>(tabs.Get()));
    pages->SetAnalytics(Ref<IMenuAnalytics>(tabs.Get()));
    page = Page::Create<NoFuelPage>(
        {.id = std::string(PageIds::Overlay::NO_FUEL), .type = PageType::Popup, .backButtonEnabled = true});
    other = Page::Create<Page>({.id = "OTHER", .type = PageType::Popup, .backButtonEnabled = true});
    PlugPopups();
    LogInFully();
  }
  // The world belongs to the base and outlives input and ui, which are members here, so both are
  // taken out of it before they are destroyed.
  ~NoFuelPageTest() override {
    world.RemoveSystem(&ui);
    world.RemoveSystem(&input);
  }

  // Opens the page for the player's car and waits until it shows the price.
  void Open() {
    ASSERT_TRUE(pages->Push(PageIds::Overlay::NO_FUEL));
    // The car id arrives some time after the push, so it is waited for; the extra 0.2 seconds let
    // the price and button state follow.
    ASSERT_TRUE(RunUntil([&] { return page->ActiveCarId() == "DRAVIK_BASIC"; }));
    RunFor(0.2);
  }
  // Press and release are fed before a single step, so both fall in the same frame.
  void Back() {
    input.Feed({.kind = InputEventKind::KeyDown, .key = Key::Back});
    input.Feed({.kind = InputEventKind::KeyUp, .key = Key::Back});
    Step();
  }

  Input input;
  ui::UiSystem ui;
  Ref<PageManager> pages;
  Ref<RecordingTabs> tabs;
  Ref<NoFuelPage> page;
  Ref<Page> other;
};

TEST_F(NoFuelPageTest, ExactlyThePriceEnablesTheFullTankWhichSendsTheCarAndNoAdvert) {
  SetUpPlayer(COST);
  Open();
  EXPECT_TRUE(page->PurchaseEnabled());
  // The reply is scripted before the press that asks for it. It returns the same car with 5 of 5
  // fuel, which is what lets the page close at the end.
  Script("/v2/api/store/fuel", {[](const Recorded&, Reply& res) {
           res.SetHeader("x-time", "1700000000");
           res.SetContent(R"({"carState": {"id": "DRAVIK_BASIC", "rank": 1, "matchmakingRank": 2,)"
                          R"( "fuel": {"id": "fuel", "value": 5, "generatedMax": 5, "epoch": 1700000000,)"
                          R"( "generatedValue": 5, "interval": 3600}, "stats": [], "installedImportParts": [],)"
                          R"( "currentCustomizations": []}})",
                          "application/json");
         }});
  auto buy = page->Owner().FindDeep("Purchase", false);
  ASSERT_TRUE(buy);
  buy->Get<ui::Button>()->Press();
  // Checked before any further step, so the press itself has to set the flag.
  EXPECT_TRUE(page->Processing());
  ASSERT_TRUE(RunUntil([&] { return !Received("/v2/api/store/fuel").empty(); }));
  auto sent = Received("/v2/api/store/fuel").front().body;
  EXPECT_NE(sent.find(R"("carId":"DRAVIK_BASIC")"), std::string::npos) << sent;
  EXPECT_NE(sent.find(R"("watchAd":false)"), std::string::npos) << sent;
  ASSERT_TRUE(RunUntil([&] { return !pages->IsInStack({PageIds::Overlay::NO_FUEL}); }));
}

TEST_F(NoFuelPageTest, OneCoinShortLeavesTheFullTankDisabled) {
  // 199 against a price of 200.
  SetUpPlayer(COST - 1);
  Open();
  EXPECT_FALSE(page->PurchaseEnabled());
}

TEST_F(NoFuelPageTest, ATankThatFillsWhileOpenClosesThePageWithinASecond) {
  SetUpPlayer(COST, 3);
  Open();
  // The tank fills about 3 seconds after login. Open has used at least 0.2, so the first check
  // falls near 1.7 and the second near 4.2, a good second after the fill.
  RunFor(1.5);
  EXPECT_TRUE(pages->IsInStack({PageIds::Overlay::NO_FUEL})) << "still empty";
  RunFor(2.5);
  EXPECT_FALSE(pages->IsInStack({PageIds::Overlay::NO_FUEL}));
  EXPECT_EQ(pages->Depth(), 0);
}

TEST_F(NoFuelPageTest, ClosedByBackItLeavesTheNextPageAloneWhenTheTankFills) {
  SetUpPlayer(COST, 3);
  Open();
  Back();
  EXPECT_FALSE(pages->IsInStack({PageIds::Overlay::NO_FUEL}));
  ASSERT_TRUE(pages->Push("OTHER"));
  // Runs well past the fill at 3 seconds. A pop sent late by the closed page would take OTHER off
  // the stack and leave a depth of 0.
  RunFor(5);
  EXPECT_EQ(pages->Depth(), 1);
  EXPECT_EQ(pages->TopmostPage(), other);
}

}  // namespace
}  // namespace dravik::testing
