/*
 * Builds the tier grids, fills them with cards over several frames and keeps the view on the card
 * that matters. SetContent either redraws the cards it has or clears the view, makes the grids and
 * starts the loader. The loader sorts the finished cards, sets allCarItemsInitialized and hands
 * over to HandleItemFocus, which picks a card and scrolls to its tier. Focus requests by car id
 * wait for that flag. Loading, scrolling and focusing each have their own task handle, so a new
 * scroll or focus request replaces the one before it.
 */
#include "garage/garage/car_selection_view.h"

#include <algorithm>
#include <chrono>

#include "data/api/requests/account.h"
#include "engine/ui/layout.h"
#include "engine/ui/theme.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "garage/garage/car_card_layout.h"
#include "garage/garage/garage_support.h"
#include "garage/garage/garage_widgets.h"
#include "online/connection_manager.h"
#include "toolbox/ui/auto_scroll_rect.h"

namespace dravik {
namespace {

// The order here is the order of the grids from top to bottom. A tier that is not listed gets no
// grid, and CreateCarItem then leaves its cars out.
constexpr CarTier TIERS[] = {CarTier::D, CarTier::C, CarTier::B, CarTier::A, CarTier::S};

}  // namespace

void GridHeader::AssignTier(CarTier tier) {
  if (tierText) tierText->SetText(EnumText(tier));
}

// The fonts scale with the height: 84 gives a tier letter of 55.44 and a title of 48.72, and the
// compact 52 gives 34.32 and 30.16.
void GridHeader::SetHeight(float height) {
  if (row) row.Size(-1, height);
  if (badge) badge.Size(height, height);
  if (tierText) tierText->SetFontSize(height * 0.66f);
  if (titleText) titleText.Size(-1, height)->SetFontSize(height * 0.58f);
}

Ref<CarSelectionView> CarSelectionView::Create(ui::Node node) {
  node.With<ui::RectMask>();
  node.Panel("Hit", Color(0, 0, 0, 0)).Fill();
  auto view = node.With<CarSelectionView>();
  view->scrollRect = node.With<ui::ScrollView>();
  view->scrollRect->movementType = ui::MovementType::Elastic;
  auto column = theme::ScrollColumn(node, view->scrollRect,
                                    {.gap = GAP, .padding = ui::Padding::Sides(theme::MARGIN, theme::GAP), .stretch = true});
  view->gridContainer = column.Obj();
  return view;
}

Task CarSelectionView::SetContent(PlayerIdentity identity, Callback<Ref<CarSelectionItem>> upgradeCallback) {
  // Cards complete or still being made are redrawn (a load under way goes on with the identity it was
  // given). A load that stopped half way (the tab was left, which ends its tasks) starts again, or the
  // grid would stay half built.
  if (loader.IsRunning() || (allCarItemsInitialized && !carSelectionItems.empty())) {
    for (auto& item : carSelectionItems)
      if (item) item->SetInfo(identity);
    co_return;
  }
  // Stored before loading starts, because the cards call OnCarUpgradePressed, which forwards to
  // this callback.
  onCarUpgradePressed = std::move(upgradeCallback);
  ClearContent();
  CreateGrids();
  // The load runs as a task of its own, so that a later SetContent can see it through the handle
  // while this one waits for its end.
  loader = StartTask(task_LoadCars(std::move(identity)));
  co_await WaitFor{loader};
}

// Call this with no load running, as SetContent does: a loader still at work would find no grids
// for its remaining cards.
void CarSelectionView::ClearContent() {
  if (gridContainer) gridContainer->DestroyChildren();
  carSelectionItems.clear();
  tierGrids.clear();
  allCarItemsInitialized = false;
}

// Each header is made directly before its grid, and task_MoveScrollRectToChild relies on that to
// find a grid's header.
void CarSelectionView::CreateGrids() {
  using namespace theme;
  ui::Node container(gridContainer);
  for (CarTier tier : TIERS) {
    auto name = std::string(EnumText(tier));
    auto header = container.Row("Header" + name, {.gap = GAP, .align = ui::Align::Left, .stretch = false});
    auto gridHeader = header.With<GridHeader>();
    gridHeader->row = header;
    auto badge = header.Panel("Badge", palette::RAISED, RoundedSprite(20));
    gridHeader->badge = badge;
    gridHeader->tierText = badge.Literal("Tier", "", theme::Sized(HeadingStyle(), 52, palette::ACCENT)).Free().Fill();
    gridHeader->tierText->SetAlign(HAlign::Center);
    gridHeader->titleText = header.Text("Title", "TIER_" + name, theme::Sized(HeadingStyle(), 44, palette::TEXT)).Flex(1);
    gridHeader->titleText->SetAlign(HAlign::Left, VAlign::Middle);
    // LateUpdate may have chosen the compact form before these headers existed, so they take the
    // current state.
    gridHeader->SetHeight(compact ? GridHeader::COMPACT_HEIGHT : GridHeader::HEIGHT);
    gridHeader->AssignTier(tier);
    auto grid = container.Grid("Grid" + name, {.cell = {garage::CARD_WIDTH, garage::CARD_HEIGHT},
                                               .gap = {GAP, GAP}, .columns = 0, .align = ui::Align::Top});
    grid.Obj()->DestroyChildren();
    tierGrids[tier] = grid.Obj();
  }
}

// Works only when the height has changed. laidOutHeight starts at -1, so the first positive height
// is always measured.
void CarSelectionView::LateUpdate() {
  auto self = Owner().Get<ui::Rect>();
  if (!self || self->Size().y == laidOutHeight || self->Size().y <= 0) return;
  laidOutHeight = self->Size().y;
  // A tier's header, the gap and one row of cards, with the grid's padding, must fit the view.
  bool fits = GridHeader::HEIGHT + GAP + garage::CARD_HEIGHT + 2 * theme::GAP <= laidOutHeight;
  // The test above uses the full header height even in compact form, so shrinking the headers
  // cannot change its result and make the view flip back and forth.
  if (compact == !fits) return;
  compact = !fits;
  ApplyCompact();
}

void CarSelectionView::ApplyCompact() {
  if (!gridContainer) return;
  if (auto line = gridContainer->Get<ui::LinearLayout>()) {
    // The spacing belongs to the container, which ClearContent keeps, so it outlasts a rebuild of
    // the grids.
    line->spacing = compact ? COMPACT_GAP : GAP;
    ui::MarkLayoutDirty();
  }
  for (auto& child : gridContainer->Children())
    if (auto header = child->Get<GridHeader>())
      header->SetHeight(compact ? GridHeader::COMPACT_HEIGHT : GridHeader::HEIGHT);
}

// Makes the cards in slices of about maxMillis. With a budget of 5 and cards of 2 ms each, the
// third card brings the time to 6 and the loop waits for the next frame. A card is never cut
// short, so a slow one can exceed the budget.
Task CarSelectionView::task_LoadCars(PlayerIdentity identity) {
  while (!garage::StaticBlob()) co_await NextFrame{};
  auto started = std::chrono::steady_clock::now();
  // The list is copied: a new game data blob while loading must not move what is being walked.
  auto configs = garage::StaticBlob()->ConfigData();
  for (auto& config : configs) {
    CreateCarItem(config, identity);
    auto spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (spent > maxMillis) {
      co_await NextFrame{};
      // The clock restarts after the wait, so the time between frames does not count against the
      // next slice.
      started = std::chrono::steady_clock::now();
    }
  }
  // A copy is sorted, so Items() keeps the order in which the cards were made.
  auto sorted = carSelectionItems;
  std::sort(sorted.begin(), sorted.end(), &CarSelectionItem::SortFunc);
  for (size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i]) sorted[i]->Owner().SetSiblingIndex(static_cast<int>(i));
  // Set after the sort, as this releases task_FocusOnCarItem, which should find the cards in their
  // final places.
  allCarItemsInitialized = true;
  HandleItemFocus();
}

Ref<CarSelectionItem> CarSelectionView::CreateCarItem(const DataCarConfig& config, const PlayerIdentity& identity) {
  // A car of no tier has no grid and is left out.
  auto grid = tierGrids.find(config.GetTier());
  if (grid == tierGrids.end() || !grid->second) return {};
  auto card = garage::BuildCarSelectionCard(ui::Node(grid->second), "Car_" + config.id);
  card->Initialize(config, true, Callback<Ref<CarSelectionItem>>(&CarSelectionView::SelectCar),
                   Bind(&CarSelectionView::OnCarUpgradePressed), identity);
  card->Owner().SetActive(true);
  // A card without a car id stays in its grid but is not registered, so redraws, sorting and focus
  // pass it by.
  if (config.id.empty()) return card;
  card->ToggleClass(classVisible);
  carSelectionItems.push_back(card);
  return card;
}

// The card itself is not marked here; its look changes when SetInfo next runs with an identity
// that names the car.
void CarSelectionView::SelectCar(Ref<CarSelectionItem> item) {
  if (!item || !ConnectionManager::HasInstance()) return;
  request::UpdateIdentity update;
  update.selectedCar = item->CarId();
  ConnectionManager::Instance()->DeferWebRequest(update);
}

Ref<CarSelectionItem> CarSelectionView::GetSelectionItem(const std::string& id) const {
  for (auto& item : carSelectionItems)
    if (item && item->CarId() == id) return item;
  return {};
}

// A highlighted card wins over the selected one and is selected as well if it was not. The first
// highlighted card ends the search; with none, the view goes to the selected card, and with
// neither it stays where it is.
void CarSelectionView::HandleItemFocus() {
  Ref<CarSelectionItem> focus;
  for (auto& item : carSelectionItems) {
    if (!item) continue;
    if (item->IsSelected()) focus = item;
    if (item->IsHighlighted()) {
      if (!item->IsSelected()) SelectCar(item);
      focus = item;
      break;
    }
  }
  FocusOnCarItem(focus);
}

void CarSelectionView::FocusOnCarItem(Ref<CarSelectionItem> item) {
  if (!item || !Owner().ActiveInHierarchy()) return;
  auto parent = item->Owner().Parent();
  if (!parent) return;
  // A scroll still waiting for its frame to end is dropped, so that the latest target wins.
  scroller.Stop();
  scroller = StartTask(task_MoveScrollRectToChild(parent->Get<ui::Rect>()));
}

Task CarSelectionView::task_MoveScrollRectToChild(Ref<ui::Rect> rect) {
  // Waits for the end of the frame so that new or moved cards can be laid out before positions are
  // read. The view may be gone by then, hence the check that follows.
  co_await EndOfFrame{};
  if (!rect || !scrollRect) co_return;
  // The tier's grid comes into view with its header, the sibling before it.
  Ref<ui::Rect> header;
  if (auto parent = rect->Owner().Parent(); parent && rect->Owner().SiblingIndex() > 0)
    if (auto before = parent->Child(static_cast<size_t>(rect->Owner().SiblingIndex() - 1)); before && before->Get<GridHeader>())
      header = before->Get<ui::Rect>();
  if (header) ScrollRectExtension::Ext_FocusToSpan(*scrollRect, *header, *rect);
  else ScrollRectExtension::Ext_FocusToChild(*scrollRect, *rect);
}

void CarSelectionView::FocusOnCarItem(const std::string& carId) {
  focuser.Stop();
  focuser = StartTask(task_FocusOnCarItem(carId));
}

// An id without a card changes no selection, and the view then goes to the highlighted or selected
// card.
Task CarSelectionView::task_FocusOnCarItem(std::string carId) {
  while (!allCarItemsInitialized) co_await NextFrame{};
  if (auto item = GetSelectionItem(carId); item && !item->IsSelected()) SelectCar(item);
  HandleItemFocus();
}

void CarSelectionView::OnCarUpgradePressed(Ref<CarSelectionItem> item) {
  if (!item) return;
  onCarUpgradePressed(item);
  // Opening the upgrade page clears just the rank-up mark; the card's other attention keys are
  // left alone.
  AttentionMarkerManager::ClearAttentionTarget(AttentionCategory::RankUp, {item->CarId()});
}

}  // namespace dravik
