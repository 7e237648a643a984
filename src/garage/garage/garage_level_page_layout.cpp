/*
 * Builds the garage level page's fixed frame and, on request, the blocks, car cards and part cards
 * of its list. Build lays out the title row, the level widget and a body in which the list, the
 * loading view and the error view share one place, to be switched by SetReady. CreateBlock adds a
 * level's panel with an empty grid, and the two item builders fill it. Items are made at full card
 * size and shrunk inside smaller cells, so the ordinary card layout serves here unchanged. What
 * depends on the player is left to the later refresh.
 */
#include "engine/ui/theme.h"
#include "engine/ui/width_limit.h"
#include "frontend/tabs/main_tabs_layout.h"
#include "frontend/widgets/loading_spinner.h"
#include "garage/garage/car_card_layout.h"
#include "garage/garage/garage_level_page.h"
#include "garage/garage/garage_support.h"
#include "garage/garage/garage_widgets.h"

namespace dravik {
namespace {

using namespace theme;

// The cell takes the scaled size: at 0.75 a card 400 wide would need a cell 300 wide.
constexpr float ITEM_WIDTH = garage::CARD_WIDTH * GarageLevelPage::ITEM_SCALE;
constexpr float ITEM_HEIGHT = garage::CARD_HEIGHT * GarageLevelPage::ITEM_SCALE;

// A cell of the block's grid holding a full-size item shown at the page's item scale.
ui::Node ScaledCell(ui::Node grid, const std::string& name) {
  // The outer cell has the reduced size that the grid arranges, while the inner node keeps the
  // full card size and is scaled about the centre. Callers get the inner node and build in
  // full-size measures.
  auto cell = grid.Child(name);
  cell.Size(ITEM_WIDTH, ITEM_HEIGHT);
  auto inner = cell.Child("Item");
  inner.Free().Anchor(ui::Align::Center).Size(garage::CARD_WIDTH, garage::CARD_HEIGHT);
  inner.Obj()->SetLocalScale({GarageLevelPage::ITEM_SCALE, GarageLevelPage::ITEM_SCALE, 1});
  return inner;
}

}  // namespace

void GarageLevelPage::Build(ui::Node content) {
  content.Panel("Backdrop", palette::BACKGROUND).Fill();
  auto page = content.Column("Page", {.gap = GAP, .padding = ui::Padding::Sides(MARGIN, 24)});
  page.Free().Anchor({0, 0}, {1, 1});
  // Keeps the top of the page clear for the tabs' header, by pulling the upper edge down by its
  // height.
  page.GetRect()->SetOffsets({0, 0}, {0, -tabs_layout::HEADER_SPACE});
  // On a wide screen the page stops growing at 1080.
  page.With<ui::WidthLimit>()->maxWidth = 1080;
  auto top = page.Row("Top", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  top.Size(-1, 110);
  Heading(top, "Title", "MENU_GARAGE_LEVELS_TITLE").Flex(1).Size(-1, 110);
  IconButton(top, "Info", Icon::Star, Bind(&GarageLevelPage::OnClick_InfoTooltip)).Size(110, 110);
  IconButton(top, "Close", Icon::Close, Bind(&GarageLevelPage::OnClick_Close)).Size(110, 110);
  garageLevelWidget = GarageLevelWidget::Create(page, "GarageLevel", false).Size(-1, 150);

  auto body = page.Child("Body").Flex(-1, 1);
  auto listNode = body.Child("List");
  listNode.Free().Fill();
  listNode.With<ui::RectMask>();
  listNode.Panel("Hit", Color(0, 0, 0, 0)).Fill();
  // An AutoScrollRect rather than a plain scroll view, because task_FocusToGrid needs its
  // FocusOnChild.
  scrollRect = listNode.With<AutoScrollRect>();
  scrollRect->movementType = ui::MovementType::Elastic;
  auto column = ScrollColumn(listNode, scrollRect, {.gap = GAP, .padding = ui::Padding::Sides(0, 12), .stretch = true});
  gridContainer = column.Obj();
  // The whole list node counts as the ready view, so hiding it hides the blocks along with their
  // scrolling.
  rootReady = listNode.Obj();

  // The loading and error views are centred in the same body as the list, so switching between
  // them moves nothing else on the page.
  auto loading = body.Column("Loading", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  loading.Free().Anchor(ui::Align::Center).Size(600, 200);
  LoadingSpinner(loading, "Spinner", 32).Size(200, 80);
  rootLoading = loading.Obj();
  auto error = body.Column("Error", {.gap = GAP, .align = ui::Align::Center, .stretch = false});
  error.Free().Anchor(ui::Align::Center).Size(800, 200);
  Body(error, "Text", "MENU_GARAGE_ERROR").Size(800, 100);
  rootError = error.Obj();
  // Hidden from the start. The loading view and the list get their state from SetReady when the
  // page is shown.
  rootError->SetActive(false);
}

// Needs gridContainer, so Build must have run. The names use the number of blocks already listed:
// the first block is "Level0" with "Divider0", as the caller adds it to uiItems only afterwards.
Ref<GarageLevelBlock> GarageLevelPage::CreateBlock() {
  // The block is a column sized by its grid, on a rounded panel; the glow rings it on the current level.
  auto column = ui::Node(gridContainer).Column("Level" + std::to_string(uiItems.size()),
                                               {.gap = 12, .padding = ui::Padding::All(28)});
  auto block = column.With<GarageLevelBlock>();
  // The glow is made before the background and reaches 6 further on each side, so the background
  // covers its middle and a ring is left. Its corner radius is larger by the same 6, which keeps
  // the ring even around the corners.
  auto glow = column.Panel("Glow", palette::ACCENT, RoundedSprite(RADIUS + 6));
  glow.Free().Fill(-6);
  // The glow and the background are decoration and must not catch touches meant for the list or
  // its items.
  glow.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  block->glows.push_back(glow.Obj());
  auto background = column.Panel("Background", palette::PANEL, RoundedSprite(RADIUS));
  background.Free().Fill();
  background.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  auto head = column.Row("Head", {.gap = GAP, .align = ui::Align::Left, .stretch = false});
  head.Size(-1, 90);
  block->levelText = head.Text("Label", "MENU_GARAGE_LEVEL_NUMBER", theme::Sized(HeadingStyle(), 44, palette::TEXT)).Size(200, 90);
  // Empty until GarageLevelBlock::Initialize writes the number.
  block->levelNumberText = head.Literal("Number", "", theme::Sized(HeadingStyle(), 64, palette::TEXT)).Flex(1).Size(-1, 90);
  block->checkMark = IconLabel(head, "Check", Icon::Check, 64, palette::GOOD).Size(90, 90).Obj();
  block->lockMark = IconLabel(head, "Lock", Icon::Lock, 60, palette::MUTED).Size(90, 90).Obj();
  auto grid = column.Grid("Grid", {.cell = {ITEM_WIDTH, ITEM_HEIGHT}, .gap = {GAP, GAP}, .columns = 0});
  // CreateGarageLevelContent puts the cars and import parts here.
  block->gridRoot = grid.Obj();
  // Each block is followed by a divider line.
  auto divider = ui::Node(gridContainer).Panel("Divider" + std::to_string(uiItems.size()), palette::LINE);
  divider.Size(-1, 4);
  divider.Obj()->SetActive(true);
  return block;
}

Ref<GarageLevelCarItem> GarageLevelPage::CreateCarItem(ui::Node targetGrid, const std::string& carId) {
  auto* blob = garage::StaticBlob();
  auto* config = blob ? blob->GetDataWithID<DataCarConfig>(carId) : nullptr;
  // Checked before any node is made, so an unknown car leaves no empty cell in the grid.
  if (!config) return {};
  auto node = ScaledCell(targetGrid, "Car_" + carId);
  // The node is inactive while its parts are put together and goes live once the card has its car
  // data.
  node.Obj()->SetActive(false);
  auto item = node.With<GarageLevelCarItem>();
  garage::BuildCarCardParts(node, *item);
  node.Size(garage::CARD_WIDTH, garage::CARD_HEIGHT);
  item->canvasGroup = node.Obj()->GetOrAdd<ui::CanvasGroup>();
  // The first coloured image serves as the tier badge that SetInfo tints; a card without coloured
  // images goes without the tint.
  item->carTierBase = item->coloredImages.empty() ? Ref<ui::Image>() : item->coloredImages.front().As<ui::Image>();
  // The card is for looking at here, so its main button takes no taps.
  item->button->SetInteractable(false);
  item->KeepTemplateColors();
  // This only stores the configuration; the card is drawn when RefreshContent brings the player's
  // identity.
  item->Initialize(*config);
  node.Obj()->SetActive(true);
  return item;
}

Ref<GarageLevelImportPartItem> GarageLevelPage::CreateImportPartItem(const std::string& rarity, const std::string& tier,
                                                                     ui::Node targetGrid) {
  auto node = ScaledCell(targetGrid, "Part_" + rarity + "_" + tier);
  auto item = node.With<GarageLevelImportPartItem>();
  // The group sits on the item's root, so RefreshContent fades the frame, texts and picture
  // together, the lock included.
  item->canvasGroup = node.With<ui::CanvasGroup>();
  auto frame = node.Panel("Frame", palette::RAISED, RoundedSprite(RADIUS));
  frame.Free().Fill();
  auto column = node.Column("Column", {.gap = 16, .padding = ui::Padding::All(28), .align = ui::Align::Top});
  column.Free().Fill();
  // The accent colour is a starting value; Initialize replaces it with the rarity's colour, as it
  // does for the title and rarity texts.
  auto tierBadge = column.Panel("TierBG", palette::ACCENT, RoundedSprite(18));
  tierBadge.Size(90, 90);
  item->imageTierBG = tierBadge.Obj()->Get<ui::Image>();
  item->textTier = tierBadge.Literal("Tier", "", theme::Sized(HeadingStyle(), 52, palette::BACKGROUND)).Free().Fill();
  item->textTier->SetAlign(HAlign::Center);
  // White leaves the part's sprite in its own colours.
  auto picture = column.Panel("Part", Color::White());
  picture.Size(-1, 220);
  item->imagePart = picture.Obj()->Get<ui::Image>();
  item->imagePart->SetPreserveAspect(true);
  item->imagePart->SetRaycastTarget(false);
  item->textTitle = garage::LocalizedText(column, "Title", theme::Sized(ButtonStyle(), 40, palette::TEXT)).Size(-1, 56);
  item->textTitle->SetTag("MENU_GARAGE_IMPORT_PART");
  item->textRarity = garage::LocalizedText(column, "Rarity", theme::Sized(ButtonStyle(), 36, palette::TEXT)).Size(-1, 50);
  auto lock = node.Panel("Lock", palette::DIMMER.WithAlpha(0.55f), RoundedSprite(36));
  lock.Free().Anchor(ui::Align::Center).Size(150, 150);
  IconLabel(lock, "Icon", Icon::Lock, 90, palette::MUTED).Free().Fill();
  // The button belongs to the lock, so the tooltip can be opened only while the lock is shown,
  // that is, while the level is not reached.
  auto tap = lock.With<ui::Button>();
  tap->useColors = false;
  *tap->onClick += dravik::Bind(item.Get(), &GarageLevelImportPartItem::OnClick_LockedTooltip);
  item->lockObject = lock.Obj();
  // Comes last because Initialize writes to the texts and images assigned above and skips those
  // still unset.
  item->Initialize(rarity, tier);
  return item;
}

}  // namespace dravik
