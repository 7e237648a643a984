// The main tab "SHOP": a row of tabs, each a scrolling list of blocks, each block a titled grid of offer
// tiles three to a row, rebuilt whenever the shop data changes. The tab "TOKEN_STORE" shows the
// player's store tokens; a tab with a refresh price can buy a fresh set of offers. Opened with "TAB-BLOCK"
// it selects that tab and centres that block.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/player/player_identity.h"
#include "data/shop/shop_content.h"
#include "frontend/buttons/ui_button.h"
#include "frontend/tabs/main_view_page.h"
#include "frontend/ui/layout_view.h"
#include "frontend/widgets/tab_group.h"
#include "shop/page/shop_block.h"
#include "shop/page/shop_tab.h"

namespace dravik {

class ShopPage : public MainViewPage {
 public:
  static constexpr const char* TOKEN_STORE = "TOKEN_STORE";

  // Builds one tab's list under the parent.
  using TabTemplate = std::function<Ref<UIShopTab>(ui::Node parent)>;
  // Builds one block under the parent, inactive.
  using BlockTemplate = std::function<Ref<UIShopBlock>(ui::Node parent)>;

  Ref<LayoutViewOld> layoutView;
  BlockTemplate blockPrefab;
  Ref<ui::CanvasGroup> tokenHeader;
  Ref<TextLocalized> tokenValue;
  Ref<ui::Image> tokenIcon;  // optional
  Ref<SpinnerButton> refreshButton;
  Ref<TabGroup> tabGroup;
  TabTemplate prefab_ShopTab;  // NOLINT(readability-identifier-naming): the tab content's template
  Ref<Object> tabParent;       // where the tab contents go
  Ref<Object> toolsRow;        // optional: holds the token header and the refresh, shown while either is

  void OnShow(const std::string& extraParam) override;
  void OnHide() override;
  void Navigate(const std::string& extraParam) override;
  // Before the tab is first opened, the shop is built as soon as its offers and the player are known.
  void Update() override;

  // Shows the loading layout and rebuilds the tabs once the purchases manager is ready.
  void RefreshItems();
  void OnClick_Retry();
  void OnClick_ShowTokenInfo();
  void OnClick_RefreshTab();
  void SendAnalytics();

  // The tab content at the tab group's active index, or none.
  Ref<UIShopTab> ActiveTab() const;
  const std::vector<Ref<UIShopTab>>& TabContents() const { return tabContents; }
  bool IsBusy() const { return refreshRoutine.IsRunning() || populateRoutine.IsRunning(); }
  std::optional<std::string> LatestTab() const { return latestTab; }

 protected:
  void Build(ui::Node content) override;

 private:
  Task task_Initialize();
  Task task_PopulateShop(DataShopContent content, PlayerIdentity identity);
  Task task_Navigate(std::string tabId, std::string blockId);
  void ClearExistingBlocks();
  void RestoreScroll();
  Task task_RestoreScroll();
  void OnTabActivated(Ref<UIShopTab> tab, std::optional<DataBlockRefreshInfo> refreshInfo);
  void OnTabDeactivated(Ref<UIShopTab> tab);
  void ClearMarkers();
  // What the page was last built from: the shop data and the player's holdings it shows.
  std::string DataFingerprint() const;

  bool initialized = false;
  TaskHandle refreshRoutine, populateRoutine, navigateRoutine;
  float latestScrollPosition = 1;
  std::optional<std::string> latestTab;
  std::vector<Ref<UIShopTab>> tabContents;
  std::string builtFrom;
  bool scrollPending = false;
  PlayerIdentity identity;
};

}  // namespace dravik
