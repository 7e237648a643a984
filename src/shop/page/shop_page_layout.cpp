/*
 * Builds the shop page's widgets once and leaves the page the means to fill them later. Build lays
 * out one area under the header with three alternatives in it: the shop itself, a loading view and
 * an error view with a retry button. The tab list starts empty: MakeTab and MakeBlock are stored
 * on the page as templates, and a block made by MakeBlock carries MakeRow for its own rows. So a
 * change to how tabs, blocks or rows look belongs in those three functions, and it reaches the
 * screen when the page next makes its contents from them.
 */
#include "engine/ui/layout.h"
#include "engine/ui/theme.h"
#include "engine/ui/width_limit.h"
#include "frontend/tabs/main_tabs_layout.h"
#include "frontend/widgets/loading_spinner.h"
#include "shop/page/shop_page.h"
#include "shop/tiles/shop_tiles.h"

namespace dravik {
namespace {

using namespace theme;

// Both kinds of row are equally wide and differ in height alone. The container's content is the
// row object itself, so tiles put there are placed directly by the row's own layout.
Ref<UIShopRowContainer> MakeRow(ui::Node block, bool fullWidth) {
  auto row = block.Row(fullWidth ? "WideRow" : "Row",
                       {.gap = shop_tiles::TILE_GAP, .align = ui::Align::TopLeft, .stretch = false});
  row.Size(shop_tiles::WIDE_WIDTH, fullWidth ? shop_tiles::WIDE_HEIGHT : shop_tiles::TILE_HEIGHT);
  auto container = row.With<UIShopRowContainer>();
  container->content = row.Obj();
  return container;
}

Ref<UIShopBlock> MakeBlock(ui::Node parent) {
  auto node = parent.Column("Block", {.gap = 16, .align = ui::Align::Top, .stretch = false});
  // The block stays hidden while it is being filled, so whoever makes one has to activate it
  // afterwards.
  node.Obj()->SetActive(false);
  auto block = node.With<UIShopBlock>();
  auto head = node.Row("Head", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  head.Size(shop_tiles::WIDE_WIDTH, 72);
  // The title takes what the timer's 320 and the one gap leave of the row, so the two together
  // fill WIDE_WIDTH exactly. A change to the timer's width must be made here as well.
  Ref<ui::Text> title = head.Literal("Title", "", Sized(HeadingStyle(), 46, palette::TEXT, HAlign::Left))
                            .Size(shop_tiles::WIDE_WIDTH - 320 - GAP, 72);
  block->titleLabel = title->Owner().Add<TextLocalized>();
  auto timer = head.Literal("Timer", "", Sized(CaptionStyle(), 32, palette::ACCENT, HAlign::Right)).Size(320, 72);
  block->timerView = timer.With<TimerView>();
  block->timerView->timerText = timer.With<TextLocalized>();
  block->autosizeGroup = node.With<TextAutosizeGroup>();
  block->rowPrefab = MakeRow;
  return block;
}

Ref<UIShopTab> MakeTab(ui::Node parent) {
  auto node = parent.Child("ShopTab");
  node.Free().Fill();
  node.With<ui::RectMask>();
  // A fully transparent panel draws nothing but covers the whole tab, giving drags that start
  // between blocks something to land on.
  node.Panel("Hit", Color(0, 0, 0, 0)).Fill();
  auto tab = node.With<UIShopTab>();
  tab->scrollRect = node.With<ui::ScrollView>();
  tab->scrollRect->movementType = ui::MovementType::Elastic;
  auto column =
      ScrollColumn(node, tab->scrollRect,
                   {.gap = 40, .padding = ui::Padding::Sides(0, 24), .align = ui::Align::Top, .stretch = true});
  tab->blockContainer = column.Obj();
  // Has to come after the mask is added, because Reset searches for it to set maskTransform.
  tab->Reset();
  return tab;
}

}  // namespace

void ShopPage::Build(ui::Node content) {
  // Between the header and the tab bar: the tabs with the token count and the refresh, then the list.
  auto area = content.Child("Area");
  area.Anchor({0, 0}, {1, 1});
  area.GetRect()->SetOffsets({0, tabs_layout::BAR_HEIGHT}, {0, -tabs_layout::HEADER_SPACE});
  area.Panel("Backdrop", palette::BACKGROUND.WithAlpha(0.92f)).Fill();
  layoutView = area.With<LayoutViewOld>();

  auto ready = area.Column("Shop", {.gap = 16, .padding = ui::Padding::Sides(0, 16), .align = ui::Align::Top});
  ready.Free().Fill();
  auto limit = ready.With<ui::WidthLimit>();
  // The cap is the widest row plus a margin on either side, so on a broader screen the list stops
  // growing instead of stretching.
  limit->maxWidth = shop_tiles::WIDE_WIDTH + 2 * MARGIN;
  tabGroup = TabGroup::Create(ready, "TabGroup");
  ui::Node(tabGroup->OwnerRef()).Size(-1, 100);
  // The token count and the refresh, under the tabs on the tabs that have them.
  auto tools = ready.Row(
      "Tools", {.gap = GAP, .padding = ui::Padding::Sides(MARGIN, 0), .align = ui::Align::Left, .stretch = false});
  tools.Size(-1, 100);
  toolsRow = tools.Obj();
  auto tokens = tools.Row("Tokens", {.gap = 8, .align = ui::Align::Center, .stretch = false});
  tokens.Size(240, 96);
  tokenHeader = tokens.With<ui::CanvasGroup>();
  auto tokenButton = QuietButton(tokens, "TokenInfo", "", Bind(&ShopPage::OnClick_ShowTokenInfo));
  tokenButton.Free().Fill();
  if (auto label = tokenButton.Obj()->Find("Label")) label->Get<ui::Text>()->SetText("");
  auto tokenRow = tokenButton.Row("Row", {.gap = 10, .align = ui::Align::Center, .stretch = false});
  tokenRow.Free().Fill(8);
  auto icon = tokenRow.Panel("Icon", Color::White()).Size(60, 60);
  tokenIcon = icon.Obj()->Get<ui::Image>();
  // The icon lies on top of the token button, so it must let touches through to it.
  tokenIcon->SetRaycastTarget(false);
  tokenIcon->SetPreserveAspect(true);
  Ref<ui::Text> value = tokenRow.Literal("Value", "0", Sized(HeadingStyle(), 46)).Size(-1, 64);
  tokenValue = value->Owner().Add<TextLocalized>();
  // This spacer takes the spare width and so pushes the refresh button to the right end, while the
  // button keeps its fixed 260.
  tools.Child("Space").Flex(1).Size(-1, 96);
  refreshButton = SpinnerButton::Create(tools, "RefreshTab", Bind(&ShopPage::OnClick_RefreshTab));
  ui::Node(refreshButton->OwnerRef()).Size(260, 96).MinSize(260, 96).Flex(0);
  refreshButton->Owner().SetActive(false);
  // The row starts hidden along with the refresh button inside it. Showing the button therefore
  // takes both: the button and this row must be active.
  tools.Active(false);

  auto list = ready.Child("Tabs");
  list.Flex(1, 1);
  tabParent = list.Obj();
  prefab_ShopTab = MakeTab;
  blockPrefab = MakeBlock;

  auto loading = area.Column("Loading", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  loading.Free().Anchor(ui::Align::Center).Size(700, 240);
  LoadingSpinner(loading, "Spinner", 32).Size(200, 80);
  Caption(loading, "Text", "SHOP_LOADING").Size(700, 80)->SetAlign(HAlign::Center);

  auto error = area.Column("Error", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  error.Free().Anchor(ui::Align::Center).Size(760, 320);
  Body(error, "Text", "SHOP_ERROR").Size(760, 100)->SetAlign(HAlign::Center);
  PrimaryButton(error, "Retry", "SHOP_RETRY", Bind(&ShopPage::OnClick_Retry)).Size(460, BUTTON_HEIGHT);

  for (auto [type, node] : {std::pair{LayoutType::Ready, ready}, std::pair{LayoutType::Loading, loading},
                            std::pair{LayoutType::Error, error}})
    layoutView->layouts.push_back({type, node.Obj()->GetOrAdd<ui::CanvasGroup>()});
  // The layouts have to be registered before one is selected. Loading is the view the page starts
  // with.
  layoutView->SetActiveLayout(LayoutType::Loading);
}

}  // namespace dravik
