// The Shop tab against a scripted server: the grid of tiles by block (rows of three, full-width rows,
// left-out offers), the tabs with the token count and the refresh price, the rebuild that keeps the tab
// and the scroll, opening on a tab and block, and the tiles' looks and result callbacks.
#include "shop/page/shop_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "analytics/consent/consent_management_helper.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "frontend/popups/confirmation_page.h"
#include "online/online_fixture.h"
#include "shop/purchases/purchases_manager.h"
#include "shop/tiles/shop_tiles.h"
#include "support/sample_tables.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/localization/localization_helper.h"
#include "toolbox/prefs/prefs_value.h"
#include "toolbox/ui/android_back_listener.h"

namespace dravik::testing {
namespace {

// Fills both roles the page manager needs. ActivateTab answers true but switches nothing, so the
// tab changes seen in these tests come from the shop page's own tab group.
class Tabs : public Component, public IMainTabs, public IMenuAnalytics {
 public:
  Ref<Page> CurrentUIPage() const override { return {}; }
  void SetVisible(bool) override {}
  bool ActivateTab(const std::string&, const std::string&) override { return true; }
  void MenuEntered(std::string_view) override {}
};

// The price is a keyword: "soft" is 300 coins, "hard" 20 gems, "free" and "ad" set their flags,
// and another word leaves the offer without a price. The 1000 coins in the contents are what the
// tile test reads back in a description and in a deal's title.
DataPurchasesItem Offer(std::string id, std::string prefab, const std::string& price = "soft") {
  DataPurchasesItem item;
  item.id = std::move(id);
  // The type follows from the prefab, and the prefab has to be compared here, before it is moved
  // into the item below.
  item.type = prefab == shop_tiles::DAILY_DEAL    ? "DAILY_DEAL"
              : prefab == shop_tiles::SPONSOR_BOX ? "FREE_DAILY_SPONSOR_BOX"
                                                  : "GENERIC";
  item.meta.prefabId = std::move(prefab);
  item.meta.titleLocalizationKey = "SHOP_SOFT_PACK_S";
  item.meta.descriptionLocalizationKey = "SHOP_SOFT_PACK_S_DESC";
  item.meta.icon = "ui/icons/coin";
  if (price == "soft") item.priceData.ingamePrice = EnumValue<ResourceType, int32_t>{ResourceType::SoftCurrency, 300};
  if (price == "hard") item.priceData.ingamePrice = EnumValue<ResourceType, int32_t>{ResourceType::HardCurrency, 20};
  if (price == "free") item.priceData.free = true;
  if (price == "ad") item.priceData.watchAd = true;
  item.contents = {ResourceValue::Create(ResourceType::SoftCurrency, "1000")};
  return item;
}

DataShopBlock Block(std::string id, std::string tab, std::vector<DataPurchasesItem> items) {
  return {
      .id = std::move(id), .titleLocalizationKey = "SHOP_BLOCK_GOLD", .items = std::move(items), .tab = std::move(tab)};
}

// Ids are the prefix and an index, so Plain("A", 3) gives A0, A1 and A2. Blocks of one shop take
// different prefixes to keep their ids apart.
std::vector<DataPurchasesItem> Plain(const std::string& prefix, int count) {
  std::vector<DataPurchasesItem> items;
  items.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) items.push_back(Offer(prefix + std::to_string(i), shop_tiles::PLAIN));
  return items;
}

// Two tabs: "SHOP" with a block of seven, a long block and the block "hard" last; "TOKEN_STORE" with a
// refresh for 10 gems.
DataShopContent TwoTabs(int timesLeft = 3) {
  // The count of refreshes left reaches only TOKEN_STORE; SHOP has no refresh at all, so its
  // refresh button stays hidden.
  DataShopContent content;
  content.tabs = {
      {.tabId = "SHOP", .localizationTag = "SHOP_TAB_SHOP"},
      {.tabId = "TOKEN_STORE",
       .localizationTag = "SHOP_TAB_TOKEN_STORE",
       .refreshInfo = DataBlockRefreshInfo{.priceType = "HARD_CURRENCY", .cost = 10, .timesLeft = timesLeft}}};
  // At three tiles to a row, SHOP gets 3 + 3 + 1 = 7 rows, a list long enough for the scroll tests
  // to have somewhere to go.
  content.blocks = {Block("seven", "SHOP", Plain("S", 7)), Block("more", "SHOP", Plain("M", 9)),
                    Block("hard", "SHOP", Plain("H", 3)), Block("tokens", "TOKEN_STORE", Plain("T", 2))};
  return content;
}

class ShopPageTest : public OnlineTest {
 protected:
  // The player's data is changed before the login that delivers it. The page already exists by
  // then but is not shown until a test calls ShowWith.
  ShopPageTest() {
    world.AddSystem(&input);
    world.AddSystem(&ui);
    input.SetScreenSize({1080, 1920});
    canvasRoot = Object::Create("Canvas");
    canvasRoot->Add<ui::Canvas>();
    canvasRoot->Add<ui::Raycaster>();
    Object::Create("Back")->Add<AndroidBackListener>();
    auto data = Object::Create("Data")->Add<DataManager>();
    EXPECT_TRUE(data->LoadTexts(testing::SampleTables()));
    pages = Object::Create("Pages")->Add<PageManager>();
    tabs = Object::Create("Tabs")->Add<Tabs>();
    pages->SetMainTabs(Ref<IMainTabs>(tabs.Get()));
    pages->SetAnalytics(Ref<IMenuAnalytics>(tabs.Get()));
    confirm =
        Page::Create<ConfirmationPage>({.id = std::string(PageIds::Popup::CONFIRMATION), .type = PageType::Popup});
    // A plain page under the right id is enough here, as the tests only ask whether it was opened.
    privacy = Page::Create<Page>({.id = std::string(PageIds::Popup::PRIVACY_SETTINGS), .type = PageType::Popup});
    purchases = Object::Create("Purchases")->Add<PurchasesManager>();
    page = Page::Create<ShopPage>(MainViewPage::TabSetup(std::string(PageIds::Main::SHOP)));
    // 5 gems and 42 store tokens besides the fixture's coins.
    auto at = playerText.find(R"({"id": "REPUTATION")");
    // The new entries go in front of an existing one and end in a comma, which keeps the JSON list
    // valid. The search depends on the exact spacing of the fixture's text; if it found nothing,
    // the insert would throw.
    playerText.insert(at, R"({"id": "HARD_CURRENCY", "value": "5"}, {"id": "STORE_TOKEN", "value": "42"}, )");
    PlugPopups();
    LogInFully();
    std::ifstream in(std::filesystem::path(DRAVIK_TESTS_DIR) / "../content/texts/en.csv");
    // Loads the game's real English table, so texts such as "3 left" and "1000 coins." are checked
    // against the shipped wording and change with it.
    EXPECT_TRUE(LocalizationHelper::LoadTable(Language::English, std::string(std::istreambuf_iterator<char>(in), {})));
  }
  ~ShopPageTest() override {
    // Both systems are members of this class, while the world that holds their addresses lives on
    // in the base class until later.
    world.RemoveSystem(&ui);
    world.RemoveSystem(&input);
  }

  // Puts the content straight into the manager, past the server, and then opens the page. The
  // parameter is the same tab and block text that Navigate takes.
  void ShowWith(DataShopContent content, const std::string& param = {}) {
    purchases->debug_SetShopContent(std::move(content));
    page->OnShow(param);
    Settle();
  }
  void Settle() {
    // A fatal failure here ends only Settle; the calling test runs on, so tests still check what
    // they are about to dereference.
    ASSERT_TRUE(RunUntil([&] { return !page->IsBusy(); }));
    RunFor(0.2);
  }
  Ref<UIShopBlock> FindBlock(const Ref<UIShopTab>& tab, std::string_view id) {
    for (auto& b : tab->ShopBlocks())
      if (b->BlockId() == id) return b;
    // An empty reference means the tab has no such block. RowSizes and BlockOffset use the result
    // directly, so they need an id that is there.
    return {};
  }
  static std::vector<int> RowSizes(const Ref<UIShopBlock>& block) {
    std::vector<int> sizes;
    // Counts the objects under each row, not the offers in the data, so seven tiles read as 3, 3,
    // 1.
    for (auto& row : block->Rows()) sizes.push_back(static_cast<int>(row->Content()->Children().size()));
    return sizes;
  }
  // The block's centre and the view's, on screen.
  float BlockOffset(const Ref<UIShopTab>& tab, std::string_view id) {
    // World points come from the laid-out rects, so pending layout has to be done before they are
    // read. The result is 0 when the block sits in the middle of the view.
    ui::EnsureLayout();
    auto block = FindBlock(tab, id);
    return UIShopTab::GetWidgetWorldPoint(block->Owner().Get<ui::Rect>()).y -
           UIShopTab::GetWidgetWorldPoint(tab->Owner().Get<ui::Rect>()).y;
  }

  Input input;
  ui::UiSystem ui;
  Ref<Object> canvasRoot;
  Ref<PageManager> pages;
  Ref<Tabs> tabs;
  Ref<Page> privacy;
  Ref<ConfirmationPage> confirm;
  // Each touch event adds to this clock, so the events' times keep rising through a test.
  double touchClock = 0;
  Ref<PurchasesManager> purchases;
  Ref<ShopPage> page;
};

TEST_F(ShopPageTest, BlocksLayTheirTilesOutThreeToARow) {
  auto wideFirst = Offer("W", shop_tiles::PLAIN_WIDE);
  auto wideMid = Offer("WM", shop_tiles::PLAIN_WIDE);
  auto taken = Offer("TAKEN", shop_tiles::PLAIN, "free");
  taken.constraints.purchasesLeft = 0;
  // Differs from the free offer above only in its price. Both have no purchases left, yet the
  // priced one stays in the grid and the free one is left out.
  auto soldOut = Offer("SOLD", shop_tiles::PLAIN);
  soldOut.constraints.purchasesLeft = 0;
  auto special = Offer("SPECIAL", "special_offer_tile");  // a kind no template builds yet
  DataShopContent content;
  content.tabs = {{.tabId = "SHOP", .localizationTag = "SHOP_TAB_SHOP"},
                  {.tabId = "EMPTY", .localizationTag = "X"},
                  {.tabId = "SUBS", .localizationTag = "SHOP_TAB_SHOP"}};
  content.blocks = {
      Block("seven", "SHOP", Plain("A", 7)),
      Block("wide", "SHOP", {wideFirst, Offer("B0", shop_tiles::PLAIN), Offer("B1", shop_tiles::PLAIN), wideMid}),
      Block("left_out", "SHOP", {taken, soldOut, special, Offer("C0", shop_tiles::PLAIN)}),
      Block("subscription_1", "SUBS", Plain("D", 2)),
  };
  ShowWith(content);

  // Three tabs go in and two come out: EMPTY has no block, while SUBS counts because it has one,
  // even though that block is not drawn.
  ASSERT_EQ(page->TabContents().size(), 2u);  // a tab without blocks has neither content nor button
  ASSERT_EQ(page->tabGroup->Tabs().size(), 2u);
  EXPECT_TRUE(page->tabGroup->Owner().ActiveSelf());
  auto shop = page->TabContents()[0];
  EXPECT_EQ(RowSizes(FindBlock(shop, "seven")), (std::vector<int>{3, 3, 1}));
  // A full-width tile first is alone; one met mid-row joins that row.
  EXPECT_EQ(RowSizes(FindBlock(shop, "wide")), (std::vector<int>{1, 3}));
  auto leftOut = FindBlock(shop, "left_out");
  std::vector<std::string> shown;
  for (auto& tile : leftOut->ShopItems()) shown.push_back(tile->Id());
  // TAKEN is free and used up, and SPECIAL has no template, so both drop out; the rest keep the
  // order of the data.
  EXPECT_EQ(shown, (std::vector<std::string>{"SOLD", "C0"}));
  // The tab of subscription blocks alone keeps its button, with an empty list.
  EXPECT_TRUE(page->TabContents()[1]->ShopBlocks().empty());
  EXPECT_EQ(page->tabGroup->ActiveTab(), "SHOP");
  EXPECT_EQ(page->layoutView->ActiveLayout(), LayoutType::Ready);
}

TEST_F(ShopPageTest, OneTabShowsNoTabRowAndNoTabsShowsAnEmptyReadyPage) {
  DataShopContent one;
  one.tabs = {{.tabId = "SHOP", .localizationTag = "SHOP_TAB_SHOP"}};
  one.blocks = {Block("a", "SHOP", Plain("A", 2))};
  ShowWith(one);
  // The tab is still built and active; only the row of buttons goes, since there is nothing to
  // choose between.
  EXPECT_FALSE(page->tabGroup->Owner().ActiveSelf());
  ASSERT_TRUE(page->ActiveTab());

  purchases->debug_SetShopContent({});
  page->RefreshItems();
  Settle();
  EXPECT_TRUE(page->TabContents().empty());
  // An empty shop still counts as loaded. The error layout below depends on the manager's state
  // and not on missing content.
  EXPECT_EQ(page->layoutView->ActiveLayout(), LayoutType::Ready);

  purchases->debug_SetShopContent({}, PurchasesManager::ShopState::Error);
  page->RefreshItems();
  Settle();
  EXPECT_EQ(page->layoutView->ActiveLayout(), LayoutType::Error);
}

TEST_F(ShopPageTest, TokenStoreShowsTheTokensAndTheRefreshPriceForWhatThePlayerHolds) {
  ShowWith(TwoTabs());
  // The token header is hidden by its alpha and the refresh button by its active flag, so each is
  // checked in its own way.
  EXPECT_EQ(page->tokenHeader->alpha, 0);
  EXPECT_FALSE(page->refreshButton->Owner().ActiveSelf());
  page->tabGroup->SelectTab("TOKEN_STORE");
  EXPECT_EQ(page->tokenHeader->alpha, 1);
  EXPECT_EQ(page->tokenValue->Owner().Get<ui::Text>()->GetText(), "42");
  ASSERT_TRUE(page->refreshButton->Owner().ActiveSelf());
  EXPECT_EQ(page->refreshButton->text->Owner().Get<ui::Text>()->GetText(), "10");
  // 5 gems for a price of 10.
  EXPECT_EQ(page->refreshButton->ButtonState(), SpinnerButton::State::Inactive);
  // Calls the handler directly, as if a tap had got through. The handler has to refuse by itself:
  // no dialog may be waiting or on the stack.
  page->OnClick_RefreshTab();
  EXPECT_EQ(pages->PendingDialogs(), 0u);
  EXPECT_FALSE(pages->IsInStack({PageIds::Popup::CONFIRMATION}));

  // Affordable now: confirmed, the tab's section is sent.
  auto content = TwoTabs();
  // Tab 1 is TOKEN_STORE. A cost of 4 is within the 5 gems held, so the button has to turn active
  // after the rebuild.
  content.tabs[1].refreshInfo->cost = 4;
  purchases->debug_SetShopContent(content);
  page->RefreshItems();
  Settle();
  EXPECT_EQ(page->tabGroup->ActiveTab(), "TOKEN_STORE");
  EXPECT_EQ(page->refreshButton->ButtonState(), SpinnerButton::State::Active);
  page->OnClick_RefreshTab();
  Step();
  ASSERT_TRUE(pages->IsStacked(*confirm));
  auto ok = confirm->Owner().FindDeep("Second", false);
  ASSERT_TRUE(ok);
  // The button's screen position is valid only after layout, and the tap is aimed at its centre.
  ui::EnsureLayout();
  Vec2 at = ok->Get<ui::Rect>()->ScreenRect().Center();
  // A real tap through the input system instead of a direct call, so the confirmation's button
  // wiring is tested too. Down and up fall in separate frames at the same point, so each is
  // processed on its own.
  input.Feed({.kind = InputEventKind::FingerDown, .position = at, .time = touchClock += 0.02});
  Step();
  input.Feed({.kind = InputEventKind::FingerUp, .position = at, .time = touchClock += 0.02});
  Step();
  // The page turns to loading on the confirmation itself, before the request is seen at the
  // server.
  EXPECT_EQ(page->layoutView->ActiveLayout(), LayoutType::Loading);
  ASSERT_TRUE(RunUntil([&] { return !Received("/v1/api/store/refresh/section").empty(); }));
  auto sent = Received("/v1/api/store/refresh/section")[0];
  // Body and target are searched together, so the section may travel in either.
  EXPECT_NE((sent.body + sent.target).find("TOKEN_STORE"), std::string::npos) << sent.target << " " << sent.body;
}

TEST_F(ShopPageTest, NoRefreshesLeftShowsTheTabsOwnPriceInactive) {
  auto content = TwoTabs(0);
  // 2 is below the 5 gems held, so lack of funds cannot be why the button is inactive; only the 0
  // refreshes left can.
  content.tabs[1].refreshInfo->cost = 2;
  content.tabs.push_back(
      {.tabId = "OTHER",
       .localizationTag = "SHOP_TAB_SHOP",
       .refreshInfo = DataBlockRefreshInfo{.priceType = "HARD_CURRENCY", .cost = 1, .timesLeft = 5}});
  // The tab needs a block of its own, because a tab without one gets no button and could not be
  // selected.
  content.blocks.push_back(Block("other", "OTHER", Plain("O", 1)));
  ShowWith(content);
  // Goes through another tab first, so that the shared button holds an active state and a price of
  // 1. Seeing "2" and inactive afterwards shows that the switch rewrote both.
  page->tabGroup->SelectTab("OTHER");
  EXPECT_EQ(page->refreshButton->ButtonState(), SpinnerButton::State::Active);
  page->tabGroup->SelectTab("TOKEN_STORE");
  EXPECT_EQ(page->refreshButton->text->Owner().Get<ui::Text>()->GetText(), "2");
  EXPECT_EQ(page->refreshButton->ButtonState(), SpinnerButton::State::Inactive);
}

TEST_F(ShopPageTest, ARebuildKeepsTheTabAndTheScrollAndAVanishedTabFallsBackToTheFirst) {
  ShowWith(TwoTabs());
  auto shop = page->ActiveTab();
  shop->ScrollRect()->SetVerticalNormalizedPosition(0.4f);
  page->RefreshItems();
  Settle();
  // A different object proves that the tab was built anew, so the position below was carried over
  // and not just left alone.
  ASSERT_NE(page->ActiveTab(), shop);
  EXPECT_NEAR(page->ActiveTab()->ScrollRect()->VerticalNormalizedPosition(), 0.4f, 0.01f);

  page->tabGroup->SelectTab("TOKEN_STORE");
  auto content = TwoTabs();
  // Drops TOKEN_STORE while it is the selected tab. Its block stays in the content without a tab
  // to go to.
  content.tabs.erase(content.tabs.begin() + 1);
  purchases->debug_SetShopContent(content);
  page->RefreshItems();
  Settle();
  EXPECT_EQ(page->tabGroup->ActiveTab(), "SHOP");
  EXPECT_TRUE(page->ActiveTab());
}

TEST_F(ShopPageTest, AStoppedPopulationLeavesNoTabBehind) {
  ShowWith(TwoTabs());
  // Rebuilt again while the first rebuild is between blocks.
  page->RefreshItems();
  // The result of the wait is not checked, so the second refresh comes either way.
  RunUntil([&] { return !page->TabContents().empty(); }, 1.0 / 60);
  page->RefreshItems();
  Settle();
  EXPECT_EQ(page->TabContents().size(), 2u);
  // Counts the objects under the parent as well as the page's list: a tab left by the stopped run
  // could be missing from the list and still be on screen.
  EXPECT_EQ(page->tabParent->Children().size(), 2u);
}

TEST_F(ShopPageTest, ATabBuiltWhileThePageIsHiddenKeepsItsBlocks) {
  ShowWith(TwoTabs());
  // The tab is built under an inactive parent, so it wakes only when the content is shown again
  // below. Its blocks are added before that.
  page->SetContentActive(false);
  page->RefreshItems();
  Settle();
  page->SetContentActive(true);
  Step();
  auto tab = page->ActiveTab();
  ASSERT_TRUE(tab);
  ASSERT_EQ(tab->ShopBlocks().size(), 3u);
  // A reference turns false once its object is destroyed, so this catches blocks that are still
  // listed but gone. The child count below catches the objects themselves.
  for (auto& block : tab->ShopBlocks()) EXPECT_TRUE(block) << "a block went when its tab woke";
  EXPECT_EQ(tab->blockContainer->Children().size(), 3u);
}

TEST_F(ShopPageTest, ShowingAgainRebuildsOnlyWhenTheDataChanged) {
  ShowWith(TwoTabs());
  auto before = page->ActiveTab();
  page->OnHide();
  page->OnShow("");
  Settle();
  // The same object means no rebuild: hiding and showing alone leaves the tiles in place.
  EXPECT_EQ(page->ActiveTab(), before);

  page->OnHide();
  auto content = TwoTabs();
  // The block goes from seven offers to six while its id and tab stay the same. The change has to
  // be noticed at the level of items, and the rows become 3 and 3.
  content.blocks[0].items.pop_back();
  purchases->debug_SetShopContent(content);
  page->OnShow("");
  Settle();
  ASSERT_NE(page->ActiveTab(), before);
  EXPECT_EQ(RowSizes(FindBlock(page->ActiveTab(), "seven")), (std::vector<int>{3, 3}));
}

TEST_F(ShopPageTest, TabAndBlockParameterSelectsTheTabAndCentresTheBlock) {
  ShowWith(TwoTabs());
  page->tabGroup->SelectTab("TOKEN_STORE");
  // Without the dash the text names no tab, so the page stays where it was.
  page->Navigate("SHOPhard");
  RunFor(0.3);
  EXPECT_EQ(page->tabGroup->ActiveTab(), "TOKEN_STORE");

  page->Navigate("SHOP-more");
  RunFor(0.3);
  EXPECT_EQ(page->tabGroup->ActiveTab(), "SHOP");
  EXPECT_NEAR(BlockOffset(page->ActiveTab(), "more"), 0, 2);
  // The last block cannot come to the middle: the list stops at its end.
  page->Navigate("SHOP-hard");
  RunFor(0.3);
  // 0 is the bottom of the list, as far as it can scroll.
  EXPECT_NEAR(page->ActiveTab()->ScrollRect()->VerticalNormalizedPosition(), 0, 1e-3);
}

TEST_F(ShopPageTest, CentringAListNoLargerThanItsViewLeavesItAlone) {
  // A view and its content both 600 x 600, a block off the centre.
  auto view = Object::Create("View", canvasRoot);
  auto viewRect = view->Add<ui::Rect>();
  viewRect->SetSize({600, 600});
  auto tab = view->Add<UIShopTab>();
  tab->scrollRect = view->Add<ui::ScrollView>();
  tab->scrollRect->horizontal = true;
  // Nothing clamps the content in this mode, so a wrong offset would show instead of being pulled
  // back.
  tab->scrollRect->movementType = ui::MovementType::Unrestricted;
  auto content = Object::Create("Content", view)->Add<ui::Rect>();
  content->SetSize({600, 600});
  tab->scrollRect->content = content;
  tab->blockContainer = content->OwnerRef();
  auto blockObject = Object::Create("Block", content->OwnerRef());
  blockObject->Add<ui::Rect>()->SetSize({100, 100});
  // Off the centre by 150 on both axes, so centring the block would visibly move the content.
  blockObject->Get<ui::Rect>()->SetAnchoredPosition({150, -150});
  auto block = blockObject->Add<UIShopBlock>();
  block->Populate(Block("a", "SHOP", {}));
  tab->AddBlock(block);
  Step();
  Vec2 before = tab->scrollRect->NormalizedPosition();
  tab->ScrollToBlock("a");
  Vec2 after = tab->scrollRect->NormalizedPosition();
  // The room to scroll is 600 - 600 = 0, and a position worked out by dividing by that would not
  // be a number. Such a value would also spread into the content's own position, checked last.
  EXPECT_FALSE(std::isnan(after.x) || std::isnan(after.y));
  EXPECT_EQ(after, before);
  EXPECT_EQ(content->AnchoredPosition(), Vec2(0));
}

TEST_F(ShopPageTest, TilesShowTheirPriceLimitAndCollectedLook) {
  auto limited = Offer("LIMITED", shop_tiles::PLAIN, "hard");
  limited.constraints.purchasesLeft = 3;
  auto deal = Offer("DEAL", shop_tiles::DAILY_DEAL);
  deal.constraints.purchasesLeft = 1;
  auto collected = Offer("COLLECTED", shop_tiles::DAILY_DEAL);
  collected.constraints.purchasesLeft = 0;
  DataShopContent content;
  content.tabs = {{.tabId = "SHOP", .localizationTag = "SHOP_TAB_SHOP"}};
  // The four tiles are read back by index in this order: limited, unlimited, open deal, collected
  // deal.
  content.blocks = {Block("a", "SHOP", {limited, Offer("UNLIMITED", shop_tiles::PLAIN), deal, collected})};
  ShowWith(content);
  auto tiles = page->ActiveTab()->ShopBlocks()[0]->ShopItems();
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_TRUE(tiles[0]->rootPriceBadge->ActiveSelf());
  EXPECT_EQ(tiles[0]->Price(), "20");
  EXPECT_EQ(tiles[0]->priceLabel->Owner().Get<ui::Text>()->GetText(), "20");
  EXPECT_TRUE(tiles[0]->limitBG->ActiveSelf());
  EXPECT_EQ(tiles[0]->limitLabel->Owner().Get<ui::Text>()->GetText(), "3 left");
  EXPECT_FALSE(tiles[1]->limitBG->ActiveSelf());
  EXPECT_EQ(tiles[1]->descriptionLabel->Owner().Get<ui::Text>()->GetText(), "1000 coins.");

  auto dealTile = tiles[2].As<UIShopDailyDealItem>();
  EXPECT_TRUE(dealTile->buyButton->Owner().ActiveSelf());
  EXPECT_FALSE(dealTile->rootCollectedBadge->ActiveSelf());
  // A deal's title is the amount it contains, here 1000, and not the text of its title key.
  EXPECT_EQ(dealTile->titleLabel->Owner().Get<ui::Text>()->GetText(), "1000");
  auto collectedTile = tiles[3];
  // The same tile type as the deal above, with 0 purchases left instead of 1: the buy button and
  // the price give way to the badge, and the picture fades to half.
  EXPECT_FALSE(collectedTile->buyButton->Owner().ActiveSelf());
  EXPECT_TRUE(collectedTile->rootCollectedBadge->ActiveSelf());
  EXPECT_FALSE(collectedTile->rootPriceBadge->ActiveSelf());
  EXPECT_NEAR(collectedTile->itemImage->Owner().Get<ui::CanvasGroup>()->alpha, 0.5f, 1e-3);

  // Bought: the same tile turns collected at once.
  dealTile->ResultCallback()(true);
  EXPECT_FALSE(dealTile->buyButton->Owner().ActiveSelf());
  EXPECT_TRUE(dealTile->rootCollectedBadge->ActiveSelf());
}

TEST_F(ShopPageTest, AResultForATileARebuildDestroyedIsDropped) {
  DataShopContent content;
  content.tabs = {{.tabId = "SHOP", .localizationTag = "SHOP_TAB_SHOP"}};
  content.blocks = {Block("a", "SHOP", {Offer("DEAL", shop_tiles::DAILY_DEAL)})};
  ShowWith(content);
  auto tile = page->ActiveTab()->ShopBlocks()[0]->ShopItems()[0];
  // Taken before the rebuild, as a purchase still on its way to the server would hold it.
  auto onResult = tile->ResultCallback();
  page->RefreshItems();
  Settle();
  RunFor(0.1);
  // Makes sure that the old tile is really gone; otherwise the call below would prove nothing.
  ASSERT_FALSE(tile);
  onResult(true);
  auto fresh = page->ActiveTab()->ShopBlocks()[0]->ShopItems()[0];
  // The new tile shows the same offer but is a different object, so the late result must not mark
  // it as collected.
  EXPECT_TRUE(fresh->buyButton->Owner().ActiveSelf());
}

TEST_F(ShopPageTest, SponsorBoxIsFreeOrLockedWithoutAdvertConsent) {
  Preferences prefs(storeDir / "prefs.json");
  UsePreferences(&prefs);
  // Stored before the page is shown, so the refusal is in place when the tiles are built.
  ConsentManagementHelper::SaveConsentValue(ConsentManagementHelper::SDKGuids::RewardedAds, "inactive");
  auto free = Offer("FREE_BOX", shop_tiles::SPONSOR_BOX, "free");
  auto video = Offer("VIDEO_BOX", shop_tiles::SPONSOR_BOX, "ad");
  DataShopContent content;
  content.tabs = {{.tabId = "SHOP", .localizationTag = "SHOP_TAB_SHOP"}};
  content.blocks = {Block("a", "SHOP", {free, video})};
  ShowWith(content);
  auto tiles = page->ActiveTab()->ShopBlocks()[0]->ShopItems();
  ASSERT_EQ(tiles.size(), 2u);
  auto freeBox = tiles[0].As<UIShopSponsorBoxItem>();
  // The free box needs no video, so the refused consent does not touch it.
  EXPECT_EQ(freeBox->ItemType(), UIShopSponsorBoxItem::Type::Available);
  EXPECT_TRUE(freeBox->freeButton->ActiveSelf());
  EXPECT_FALSE(freeBox->adButton->ActiveSelf());
  auto videoBox = tiles[1].As<UIShopSponsorBoxItem>();
  EXPECT_EQ(videoBox->ItemType(), UIShopSponsorBoxItem::Type::NotAvailable);
  EXPECT_TRUE(videoBox->IsLocked());
  EXPECT_TRUE(videoBox->naButton->ActiveSelf());
  // Compares the localization key and not the text, so a change of wording does not matter here.
  EXPECT_EQ(videoBox->descriptionLabel->Key(), "SHOP_SPONSOR_LOCKED");
  videoBox->OnClick_NotAvailable();
  // A locked box leads to the privacy settings, where the consent can be changed, and not to a
  // purchase.
  EXPECT_TRUE(pages->IsStacked(*privacy));
  // The preferences are a local of this test, so the shared pointer to them has to be dropped
  // before they go out of scope.
  UsePreferences(nullptr);
}

}  // namespace
}  // namespace dravik::testing
