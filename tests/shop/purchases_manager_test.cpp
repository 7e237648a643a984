// The purchases manager against a scripted server: the shop's state from its refresh handler, the
// confirmation before a currency purchase, the refusal without funds, the one post of a purchase with
// its busy hold given back, an unfinished video that sends nothing and releases nothing, and rewards
// shown in the offer's own box, after a run already on screen.
#include <gtest/gtest.h>

#include "data/api/answers/shop.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/theme.h"
#include "frontend/buttons/ui_bank.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/confirmation_page.h"
#include "frontend/ui/fullscreen_busy_indicator.h"
#include "online/online_fixture.h"
#include "shop/lootbox/lootbox_page.h"
#include "shop/purchases/purchase_box_popup.h"
#include "shop/purchases/purchases_manager.h"
#include "support/sample_tables.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/ui/android_back_listener.h"

namespace dravik::testing {
namespace {

// Stands in for both interfaces the page manager is handed, so one component can be passed to it
// twice. It reports no current page and accepts a tab change without doing anything.
class Tabs : public Component, public IMainTabs, public IMenuAnalytics {
 public:
  Ref<Page> CurrentUIPage() const override { return {}; }
  void SetVisible(bool) override {}
  bool ActivateTab(const std::string&, const std::string&) override { return true; }
  void MenuEntered(std::string_view) override {}
};

// A single block with one free item, which is where the block counts of 1 in the refresh test come
// from. The offers the tests buy are built by Offer and are not in this answer.
constexpr const char* SHOP = R"({"shopContent":{"tabs":[{"tabId":"SHOP","localizationTag":"SHOP_TAB_SHOP"}],
  "blocks":[{"id":"hard","tab":"SHOP","items":[{"id":"X","type":"GENERIC","priceData":{"free":true},"contents":[]}]}]}})";

// The contents are the same 5 hard currency that the scripted purchase answer grants. Without a
// look the visualization id stays empty.
DataPurchasesItem Offer(std::string id, std::string type, DataStorePrice price, std::string look = {}) {
  DataPurchasesItem item;
  item.id = std::move(id);
  item.type = std::move(type);
  item.priceData = price;
  item.meta.titleLocalizationKey = "SHOP_SOFT_PACK_S";
  item.meta.label = "SHOP_SOFT_PACK_S";
  item.meta.visualizationId = std::move(look);
  item.contents = {ResourceValue::Create(ResourceType::HardCurrency, "5")};
  return item;
}
// Each of the three price helpers sets one field and leaves the rest at their defaults, so a test
// picks the purchase path by the price alone.
DataStorePrice Soft(int amount) {
  DataStorePrice p;
  p.ingamePrice = EnumValue<ResourceType, int32_t>::Create(ResourceType::SoftCurrency, amount);
  return p;
}
DataStorePrice Free() {
  DataStorePrice p;
  p.free = true;
  return p;
}
DataStorePrice Advert() {
  DataStorePrice p;
  p.watchAd = true;
  return p;
}

class PurchasesManagerTest : public OnlineTest {
 protected:
  // The order matters: the answers are scripted before the login and before the purchases manager
  // exists, and the constructor then waits for it, so each test starts with the shop loaded.
  PurchasesManagerTest() {
    world.AddSystem(&input);
    world.AddSystem(&ui);
    input.SetScreenSize({1080, 1920});
    auto canvasRoot = Object::Create("Canvas");
    canvasRoot->Add<ui::Canvas>();
    canvasRoot->Add<ui::Raycaster>();
    Object::Create("Back")->Add<AndroidBackListener>();
    auto data = Object::Create("Data")->Add<DataManager>();
    EXPECT_TRUE(data->LoadTexts(testing::SampleTables()));
    pages = Object::Create("Pages")->Add<PageManager>();
    tabs = Object::Create("Tabs")->Add<Tabs>();
    pages->SetMainTabs(Ref<IMainTabs>(tabs.Get()));
    pages->SetAnalytics(Ref<IMenuAnalytics>(tabs.Get()));
    lootbox = Page::Create<LootBoxPage>({.id = std::string(PageIds::Popup::LOOTBOX), .type = PageType::Fullscreen});
    popup = Page::Create<PurchaseBoxPopup>({.id = std::string(PageIds::Overlay::POPUP_PURCHASE), .type = PageType::Popup});
    confirm = Page::Create<ConfirmationPage>({.id = std::string(PageIds::Popup::CONFIRMATION), .type = PageType::Popup});
    busy = FullscreenBusyIndicator::Create();
    // The list is reached through the class, not a page, so entries left by one test could surface
    // in the next. It is emptied here and again in the destructor.
    LootBoxPage::DeferredLootboxes().clear();
    PlugPopups();
    Script("/v1/api/store", {[](const Recorded&, Reply& res) {
             res.SetHeader("x-time", "1700000000");
             res.SetContent(SHOP, "application/json");
           }});
    // The reply ignores which item was posted, so a free box also comes back with a cost of 300.
    // The tests therefore check the request and what the client does afterwards, not the cost.
    Script("/v1/api/store/purchase", {[](const Recorded&, Reply& res) {
             res.SetHeader("x-time", "1700000000");
             res.SetContent(R"({"cost":{"id":"SOFT_CURRENCY","value":"300"},)"
                            R"("resourceReward":{"rewards":[{"id":"HARD_CURRENCY","value":"5"}]}})",
                            "application/json");
           }});
    LogInFully();
    purchases = Object::Create("Purchases")->Add<PurchasesManager>();
    // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a constructor.
    EXPECT_TRUE(RunUntil([&] { return purchases->IsReady(); }));
  }
  ~PurchasesManagerTest() override {
    LootBoxPage::DeferredLootboxes().clear();
    // The world belongs to the base class and outlives the two systems, which are members here and
    // were registered by address. They have to be taken out before they are destroyed.
    world.RemoveSystem(&ui);
    world.RemoveSystem(&input);
  }
  // Buys and waits until the server's answer (or its absence) has been handled.
  void Buy(const DataPurchasesItem& item, const std::string& price = "300") {
    // Results pile up over all purchases of a test, so an empty list means that no purchase has
    // reported. The lootbox flag is read inside the callback, because by the time Buy returns the
    // rewards may already be open.
    purchases->BuyItem(item, price, [this](bool ok) {
      results.push_back(ok);
      lootboxOpenAtResult = pages->IsStacked(*lootbox);
    });
    // For an offer that is confirmed first, this returns with the popup open, nothing posted and
    // no result yet.
    RunFor(0.2);
  }
  size_t Posts() { return Received("/v1/api/store/purchase").size(); }

  Input input;
  ui::UiSystem ui;
  Ref<PageManager> pages;
  Ref<Tabs> tabs;
  Ref<LootBoxPage> lootbox;
  Ref<PurchaseBoxPopup> popup;
  Ref<ConfirmationPage> confirm;
  Ref<FullscreenBusyIndicator> busy;
  Ref<PurchasesManager> purchases;
  std::vector<bool> results;
  // Starts as true so that the check for false can pass only if the callback really ran.
  bool lootboxOpenAtResult = true;
};

TEST_F(PurchasesManagerTest, TheShopIsReadyWithItsBlocksAndAnAnswerWithoutBlocksIsAnErrorThatKeepsTheLast) {
  EXPECT_EQ(purchases->ShopDataState(), PurchasesManager::ShopState::Ready);
  ASSERT_EQ(purchases->ShopContent().blocks.size(), 1u);
  Script("/v1/api/store", {[](const Recorded&, Reply& res) {
           res.SetHeader("x-time", "1700000000");
           res.SetContent(R"({"shopContent":{"tabs":[],"blocks":[]}})", "application/json");
         }});
  purchases->Refresh();
  // No frame has run since the refresh began, so the manager stops being ready at once and not
  // when the answer arrives.
  EXPECT_FALSE(purchases->IsReady());
  ASSERT_TRUE(RunUntil([&] { return purchases->IsReady(); }));
  // Ready and error hold together here: ready means the refresh has ended, whatever its outcome.
  // Code that waits for ready has to ask for the error separately.
  EXPECT_TRUE(purchases->IsError());
  // The answer carried no blocks, so the 1 is the block from the first load.
  EXPECT_EQ(purchases->ShopContent().blocks.size(), 1u);
}

TEST_F(PurchasesManagerTest, ACurrencyOfferIsConfirmedFirstThenPostedOnceAndTheHoldGivenBack) {
  Buy(Offer("SOFT_X", "GENERIC", Soft(300)));
  ASSERT_TRUE(pages->IsStacked(*popup));
  EXPECT_EQ(popup->PriceText(), "300");
  EXPECT_EQ(Posts(), 0u) << "nothing is sent before the confirmation";
  popup->OnClick_Ok();
  EXPECT_FALSE(pages->IsStacked(*popup));
  // The hold is taken within the click itself, before any frame runs.
  EXPECT_EQ(busy->RefCount(), 1);
  ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
  // Leaves time for a second post to show up, and for the rewards page, which opens after the
  // result.
  RunFor(0.3);
  ASSERT_EQ(Posts(), 1u);
  // Only the item's id goes out; the price the player saw is not part of the request.
  EXPECT_EQ(Received("/v1/api/store/purchase")[0].body, R"({"itemId":"SOFT_X"})");
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(lootboxOpenAtResult) << "the result comes before the rewards";
  EXPECT_TRUE(pages->IsStacked(*lootbox));
  EXPECT_EQ(busy->RefCount(), 0);
}

TEST_F(PurchasesManagerTest, CancellingOrLackingFundsSendsNothingAndReportsNothing) {
  // The back key closes the confirmation without buying.
  Buy(Offer("SOFT_X", "GENERIC", Soft(300)));
  ASSERT_TRUE(pages->IsStacked(*popup));
  // Closes the first offer's popup so that the one page can serve the second offer.
  popup->OnBackButtonPressed();
  // The fixture's player holds 1500 coins.
  Buy(Offer("SOFT_BIG", "GENERIC", Soft(999999)));
  // 999999 is more than the 1500 held, so OK leads to the confirmation page instead of a post.
  popup->OnClick_Ok();
  RunFor(0.3);
  EXPECT_TRUE(pages->IsStacked(*confirm));
  EXPECT_EQ(Posts(), 0u);
  // Covers both purchases: neither backing out nor lacking funds calls the callback, so a caller
  // cannot count on hearing back.
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(busy->RefCount(), 0);
}

TEST_F(PurchasesManagerTest, FreeSponsorBoxesGoStraightToTheServerAndAFreeDealIsConfirmedFirst) {
  Buy(Offer("BOX", "FREE_DAILY_SPONSOR_BOX", Free()), "");
  EXPECT_FALSE(pages->IsStacked(*popup));
  ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
  EXPECT_EQ(Posts(), 1u);
  // The box's rewards may still be queued or on screen. Both are emptied so that the deal starts
  // from a bare page stack.
  RewardsPopup::ClearQueues();
  pages->Clear();
  Buy(Offer("DEAL", "DAILY_DEAL", Free()), "");
  EXPECT_TRUE(pages->IsStacked(*popup));
  EXPECT_FALSE(popup->PriceIconShown()) << "no price, no icon";
}

TEST_F(PurchasesManagerTest, AnUnfinishedVideoSendsNothingAndLeavesOtherHoldsAlone) {
  // Another piece of work holds the overlay; without an advert service the video is not available.
  FullscreenBusyIndicator::SetEnabled(true);
  Buy(Offer("AD_X", "DAILY_DEAL", Advert()));
  EXPECT_FALSE(pages->IsStacked(*popup)) << "an advert offer needs no confirmation";
  // Unlike a cancelled confirmation, a video that was not watched does report, with false.
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(Posts(), 0u);
  EXPECT_EQ(busy->RefCount(), 1);
}

TEST_F(PurchasesManagerTest, RewardsShowInTheOffersBoxAndAfterARunAlreadyOnScreen) {
  answer::ShopPurchase bought;
  bought.resourceReward.rewards = {ResourceValue::Create(ResourceType::HardCurrency, "5")};
  // Called directly with a ready answer, so no purchase is posted and only the display is tested.
  PurchasesManager::DisplayPurchaseRewards(Offer("A", "GENERIC", Soft(1), "lootbox_gold"), bought);
  RunFor(1.2);
  ASSERT_TRUE(pages->IsStacked(*lootbox));
  EXPECT_TRUE(lootbox->HasBoxShown()) << "wrapped in the offer's own box";
  // A second purchase while the first run is on: no second push, shown after it as plain cards.
  PurchasesManager::DisplayPurchaseRewards(Offer("B", "GENERIC", Soft(1), "no_such_look"), bought);
  // Depth 1 means that the second rewards joined the open page's queue and did not stack a page of
  // their own.
  EXPECT_EQ(pages->Depth(), 1);
  // At most eight taps, so a run that does not end fails the checks below instead of hanging the
  // test.
  for (int i = 0; i < 8 && lootbox->HasBoxShown(); ++i) {
    lootbox->OnClick_Continue();
    RunFor(1.5);
  }
  ASSERT_TRUE(pages->IsStacked(*lootbox));
  EXPECT_FALSE(lootbox->HasBoxShown());
  // Fatal, because the next line dereferences the card.
  ASSERT_NE(lootbox->CurrentCard(), nullptr);
  EXPECT_EQ(lootbox->CurrentCard()->CardResource().amount, 5);
}

// One page serves every offer: each opening starts from the layout's look, not the last offer's.
TEST_F(PurchasesManagerTest, TheConfirmationStartsFromItsTemplateAtEachOpening) {
  // Gives the popup a colour and an icon for soft currency. Without them the first offer would not
  // differ from the template, and the second half would prove nothing.
  auto bank = Object::Create("Bank")->Add<UIBank>();
  bank->colors = {{"SOFT_CURRENCY", Color::Rgb(0xc98d12)}};
  bank->sprites = {{"ICON_SOFT_CURRENCY", ui::Sprite{UIBank::WhiteTexture()}}};
  auto coins = Offer("SOFT_X", "GENERIC", Soft(300));
  coins.meta.titleLocalizationKey = "SHOP_SOFT_PACK_L";
  popup->SetContent(coins, {}, {}, "300");
  EXPECT_EQ(popup->PriceButtonColor(), Color::Rgb(0xc98d12));
  EXPECT_TRUE(popup->PriceIconShown());
  EXPECT_EQ(popup->PriceText(), "300");

  // This deal has no title, price or currency, so whatever the popup sets only when an offer
  // supplies it would still show the coin pack's values. The button has to go from 0xc98d12 back
  // to the accent colour, and the icon and the text have to go.
  auto deal = Offer("DEAL", "DAILY_DEAL", Free());
  deal.meta.titleLocalizationKey.clear();
  popup->SetContent(deal, {}, {}, "");
  EXPECT_EQ(popup->PriceButtonColor(), theme::palette::ACCENT);
  EXPECT_FALSE(popup->PriceIconShown());
  EXPECT_EQ(popup->PriceText(), "");
}

}  // namespace
}  // namespace dravik::testing
