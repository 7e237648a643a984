/*
 * Runs the shop page, from loading the data through building the tabs to switching, refreshing and
 * navigating between them. The first OnShow, or Update beforehand, calls RefreshItems, which
 * starts task_Initialize. That waits for offers and player, then has task_PopulateShop replace the
 * tabs. The chosen tab and its scroll position are saved before the old tabs go and restored after
 * the new ones stand. `builtFrom` records the data behind the current build, so a later OnShow
 * rebuilds only when something changed.
 */
#include "shop/page/shop_page.h"

#include "analytics/catalogue/analytics_hit.h"
#include "frontend/buttons/ui_bank.h"
#include "frontend/pages/page_manager.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "frontend/widgets/resources/resource_visual.h"
#include "frontend/widgets/tooltip/tooltip_manager.h"
#include "online/connection_manager.h"
#include "online/server_api.h"
#include "online/server_query.h"
#include "shop/purchases/purchases_manager.h"
#include "shop/tiles/shop_tiles.h"
#include "toolbox/definitions/data_manager.h"
#include "toolbox/json_fields.h"

namespace dravik {
namespace {

// Hides by alpha and leaves the object active. Raycasts have to go off as well, since an invisible
// tab would otherwise still catch touches meant for the one showing.
void ShowGroup(const Ref<ui::CanvasGroup>& group, bool on) {
  if (!group) return;
  group->alpha = on ? 1.0f : 0.0f;
  group->blocksRaycasts = on;
  group->interactable = on;
}

}  // namespace

void ShopPage::OnShow(const std::string& extraParam) {
  MainViewPage::OnShow(extraParam);
  if (!initialized) {
    initialized = true;
    RefreshItems();
  } else if (!IsBusy() && DataFingerprint() != builtFrom) {
    // Tokens or offers changed while another tab showed.
    RefreshItems();
  }
  // Set when the page was built while hidden. It is cleared before the task starts, so the
  // position is restored once and later openings keep the player's own scrolling.
  if (scrollPending && !IsBusy()) {
    scrollPending = false;
    StartTask(task_RestoreScroll());
  }
  if (!extraParam.empty()) Navigate(extraParam);
  SendAnalytics();
  ClearMarkers();
}

void ShopPage::Update() {
  // Built ahead, once the offers and the player are at hand, so that the first opening only shows it.
  if (initialized || !PurchasesManager::HasInstance() || !PurchasesManager::Require().IsReady() ||
      !TryGetCache<PlayerIdentity>())
    return;
  // Set when the build starts and not when it ends, so neither the next Update nor OnShow starts a
  // second one.
  initialized = true;
  RefreshItems();
}

void ShopPage::OnHide() {
  MainViewPage::OnHide();
  ClearMarkers();
}

void ShopPage::ClearMarkers() { AttentionMarkerManager::ClearAttentionTarget(AttentionCategory::ShopItem, {}); }

void ShopPage::SendAnalytics() { AnalyticsHit::EnterShop(); }

void ShopPage::RefreshItems() {
  // Only the newest refresh may go on, or two would build tabs side by side.
  refreshRoutine.Stop();
  refreshRoutine = StartTask(task_Initialize());
}

void ShopPage::OnClick_Retry() {
  if (PurchasesManager::HasInstance()) PurchasesManager::Require().Refresh();
}

void ShopPage::OnClick_ShowTokenInfo() { TooltipManager::Show(std::nullopt, "SHOP_TOKEN_INFO", nullptr); }

// Pairs the tab group's index with `tabContents`, so both lists must be filled in the same order.
// No group, no selection or an index out of range gives an empty reference.
Ref<UIShopTab> ShopPage::ActiveTab() const {
  int index = tabGroup ? tabGroup->ActiveIndex() : -1;
  if (index < 0 || index >= static_cast<int>(tabContents.size())) return {};
  return tabContents[static_cast<size_t>(index)];
}

// Joins the shop content as JSON with each inventory entry, such as "|abc=5". A change to any held
// item therefore counts as new data, not just one to tokens. Without a cached player only the shop
// part is compared.
std::string ShopPage::DataFingerprint() const {
  std::string print;
  if (PurchasesManager::HasInstance()) {
    auto content = PurchasesManager::Require().ShopContent();
    print = json::ToJson(content);
  }
  if (const auto* cached = TryGetCache<PlayerIdentity>())
    for (const auto& held : cached->inventory) print += "|" + held.id + "=" + held.value;
  return print;
}

Task ShopPage::task_Initialize() {
  if (layoutView) layoutView->SetActiveLayout(LayoutType::Loading);
  ShowGroup(tokenHeader, false);
  ServerQuery<PlayerIdentity> query([](Callback<const PlayerIdentity&> ok, ErrorCallback fail) {
    ServerAPI::API_GetIdentity(std::move(ok), std::move(fail));
  });
  // The wait spans many frames. `query` lives in the coroutine's frame for all of it, so the
  // reference captured here stays valid.
  co_await Until(
      [&] { return PurchasesManager::HasInstance() && PurchasesManager::Require().IsReady() && query.IsDone(); });
  const auto& player = query.Data();
  // An error leaves before the old tabs are cleared, so they remain in place behind the error
  // layout.
  if (PurchasesManager::Require().IsError() || query.IsError() || !player) {
    if (layoutView) layoutView->SetActiveLayout(LayoutType::Error);
    co_return;
  }
  populateRoutine = StartTask(task_PopulateShop(PurchasesManager::Require().ShopContent(), *player));
  co_await WaitFor{populateRoutine};
  if (layoutView) layoutView->SetActiveLayout(LayoutType::Ready);
}

// Takes both arguments by value because the work pauses between frames: the block pointers used
// below must outlive the caller's temporaries.
Task ShopPage::task_PopulateShop(DataShopContent content, PlayerIdentity player) {
  ClearExistingBlocks();
  // Stored before any tab is selected, because OnTabActivated checks prices against it.
  identity = std::move(player);
  // Has to come before the blocks are initialized, since they look their tile templates up in this
  // database.
  if (auto* prefabs = DataManager::ShopPrefabDatabase()) shop_tiles::Register(*prefabs);
  if (tokenValue) {
    tokenValue->Debug_SetText(std::to_string(identity.GetResourceCount(ResourceType::StoreToken)));
    if (auto text = tokenValue->Owner().Get<ui::Text>(); text && UIBank::HasInstance())
      text->SetColor(UIBank::Require().FindColor("STORE_TOKEN"));
  }
  if (tokenIcon && UIBank::HasInstance())
    if (auto sprite = UIBank::Require().FindSprite("ICON_STORE_TOKEN")) tokenIcon->SetSprite(*sprite);
  for (const auto& tab : content.Tabs()) {
    auto blocks = content.FindBlocksByTab(tab);
    if (blocks.empty() || !prefab_ShopTab) continue;
    auto tabView = prefab_ShopTab(ui::Node(tabParent ? tabParent : OwnerRef()));
    if (!tabView) continue;
    // Kept from the start, so that a population stopped midway still takes this tab with it.
    tabContents.push_back(tabView);
    ShowGroup(tabView->CanvasGroup(), false);
    tabView->Initialize(tab.tabId, tab.refreshInfo ? std::optional(tab.refreshInfo->PriceType()) : std::nullopt);
    for (const DataShopBlock* block : blocks) {
      // Blocks with "subscription" anywhere in their id are left out.
      if (block->id.find("subscription") != std::string::npos || !blockPrefab) continue;
      auto view = blockPrefab(ui::Node(tabView->blockContainer ? tabView->blockContainer : tabView->OwnerRef()));
      if (!view) continue;
      view->Initialize(*block);
      tabView->AddBlock(view);
      view->Owner().SetActive(true);
      // One block is built per frame, which spreads the cost and avoids one long stall.
      co_await NextFrame{};
    }
    // Must be set before the tab is selected, as OnTabActivated reads it to show the token header.
    tabView->DisplayHeader = tab.tabId == TOKEN_STORE;
    if (!tabGroup) continue;
    auto info = tab.refreshInfo;
    // The callbacks hold copies of the view and the refresh info, because `tab` refers into
    // `content`, which is gone when this task ends.
    auto item = tabGroup->GenerateTab(tab.tabId, Bind([this, tabView, info] { OnTabActivated(tabView, info); }),
                                      Bind([this, tabView] { OnTabDeactivated(tabView); }));
    if (item) item->SetTitle(tab.localizationTag, {});
  }
  if (tabGroup) {
    const auto& tabs = tabGroup->Tabs();
    // A single tab needs no tab bar.
    tabGroup->Owner().SetActive(tabs.size() > 1);
    if (!tabs.empty()) {
      // A tab that the new data no longer has gives way to the first.
      bool known = latestTab && tabGroup->GetTab(*latestTab);
      tabGroup->SelectTab(known ? *latestTab : tabs.front()->TabId());
    }
  }
  // A page built while hidden has no sizes yet: its list takes its place once it shows.
  scrollPending = !IsShown();
  if (!scrollPending) RestoreScroll();
  builtFrom = DataFingerprint();
}

void ShopPage::RestoreScroll() {
  if (auto active = ActiveTab(); active && active->ScrollRect()) {
    // The normalized position is a fraction of the scrollable height, so the layout must be up to
    // date before it is applied.
    ui::EnsureLayout();
    active->ScrollRect()->SetVerticalNormalizedPosition(latestScrollPosition);
  }
}

Task ShopPage::task_RestoreScroll() {
  // Gives the page that has just been shown a frame to get its sizes.
  co_await NextFrame{};
  RestoreScroll();
}

void ShopPage::ClearExistingBlocks() {
  populateRoutine.Stop();
  // Tab and position are read before ClearTabs wipes the selection. With no tabs built, the values
  // saved earlier are kept.
  if (!tabContents.empty() && tabGroup) {
    if (!tabGroup->ActiveTab().empty()) latestTab = tabGroup->ActiveTab();
    if (auto active = ActiveTab(); active && active->ScrollRect())
      latestScrollPosition = active->ScrollRect()->VerticalNormalizedPosition();
  }
  if (tabGroup) tabGroup->ClearTabs();
  for (auto& tab : tabContents)
    if (tab) Object::Destroy(tab->OwnerRef());
  tabContents.clear();
}

void ShopPage::OnTabActivated(Ref<UIShopTab> tab, std::optional<DataBlockRefreshInfo> refreshInfo) {
  if (!tab) return;
  ShowGroup(tab->CanvasGroup(), true);
  ShowGroup(tokenHeader, tab->DisplayHeader);
  // The row serves both the token header and the refresh button, so either one is enough to show
  // it.
  if (toolsRow) toolsRow->SetActive(tab->DisplayHeader || refreshInfo.has_value());
  if (!refreshButton) return;
  refreshButton->Owner().SetActive(refreshInfo.has_value());
  if (!refreshInfo) return;
  // A tab with no refreshes left shows its own price, greyed, never another tab's.
  auto cost = refreshInfo->PriceType();
  auto visual = ResourceVisual::Get(cost);
  refreshButton->SetTitle(visual->SmallSprite(), "FORMAT_EMPTY", {std::to_string(refreshInfo->cost)});
  bool affordable = identity.GetResourceCount(cost.ID()) >= refreshInfo->cost;
  // With a cost of 50, two refreshes left and 40 held, the button shows 50 but is inactive.
  // OnClick_RefreshTab relies on this state and does not check the balance again.
  refreshButton->SetButtonState(refreshInfo->timesLeft > 0 && affordable ? SpinnerButton::State::Active
                                                                         : SpinnerButton::State::Inactive);
}

void ShopPage::OnTabDeactivated(Ref<UIShopTab> tab) {
  if (tab) ShowGroup(tab->CanvasGroup(), false);
}

void ShopPage::OnClick_RefreshTab() {
  auto tab = ActiveTab();
  if (!tab || !PageManager::HasInstance()) return;
  const auto& cost = tab->RefreshCost;
  if (!cost) return;
  if (refreshButton && refreshButton->ButtonState() != SpinnerButton::State::Active) return;
  auto visual = ResourceVisual::Get(cost);
  auto type = cost->ID();
  // Copied because the player may confirm much later, when a rebuild could already have destroyed
  // this tab.
  std::string section = tab->SectionID;
  Callback<> onOk = Bind([this, section] {
    if (layoutView) layoutView->SetActiveLayout(LayoutType::Loading);
    // The answer has patched the cached shop by now: build from it even when nothing else asks.
    ServerAPI::API_RefreshShop(section, Bind([this](const answer::ShopRefresh&) { RefreshItems(); }),
                               Bind([this](int, const std::string&) {
                                 if (layoutView) layoutView->SetActiveLayout(LayoutType::Error);
                               }));
  });
  PageManager::Require().ShowConfirmationPopup(
      "SHOP_CONFIRM_PURCHASE", {}, "SHOP_REFRESH_CONFIRM",
      {std::to_string(visual->amount), std::to_string(ResourceUtil::GetSpriteIndex(type))}, nullptr, "GENERAL_CANCEL",
      [onOk] { onOk(); }, "GENERAL_OK");
}

// Expects "tab-block", with anything after a second dash ignored: "abc-def-2" opens tab "abc" at
// block "def". Neither id may contain a dash itself, and a parameter without one does nothing.
void ShopPage::Navigate(const std::string& extraParam) {
  auto dash = extraParam.find('-');
  if (dash == std::string::npos) return;
  std::string tabId = extraParam.substr(0, dash);
  std::string rest = extraParam.substr(dash + 1);
  std::string blockId = rest.substr(0, rest.find('-'));
  navigateRoutine = StartTask(task_Navigate(std::move(tabId), std::move(blockId)));
}

Task ShopPage::task_Navigate(std::string tabId, std::string blockId) {
  // Waits out a build that may have begun in the same OnShow, since its tabs do not exist yet. The
  // frame after SelectTab lets the newly shown tab settle before it scrolls to the block.
  co_await NextFrame{};
  while (IsBusy()) co_await NextFrame{};
  co_await NextFrame{};
  if (tabGroup) tabGroup->SelectTab(tabId);
  co_await NextFrame{};
  if (auto tab = ActiveTab()) tab->ScrollToBlock(blockId);
}

}  // namespace dravik
