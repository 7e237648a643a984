/*
 * Lays out the tuning page's nodes and hands the parts back through the fields of the view and its
 * components. Create stacks three bands: the stat tabs, a head with the part's drawing, and a row
 * for purchase buttons that it leaves empty. MakePurchaseButton and MakeDetails then add one card
 * or one entry per call to the containers Create stored, so Create has to run first. In both, the
 * rarity passed in goes into the node's name alone; texts and colours stay at placeholders until
 * the component is given its data.
 */
#include "engine/ui/theme.h"
#include "frontend/buttons/button_ids.h"
#include "frontend/buttons/ui_button_data.h"
#include "garage/upgrade/car_tuning_upgrade_view.h"
#include "garage/upgrade/upgrade_icons.h"

namespace dravik {
namespace {

using namespace theme;

constexpr float SCHEMATIC_SIZE = 110;
constexpr float SCHEMATIC_ALPHA = 0.3f;

}  // namespace

Ref<CarTuningUpgradeView> CarTuningUpgradeView::Create(ui::Node box) {
  auto root = box.Column("Tuning", {.gap = 12, .stretch = true});
  // Takes the column out of the box's own layout and stretches it over the box, since the box is
  // shared with the other pages.
  root.Free().Fill();
  auto view = root.With<CarTuningUpgradeView>();
  auto tabsRow = root.Row("StatTabs", {.gap = 12, .stretch = true});
  tabsRow.Size(-1, 130).MinSize(-1, 116).Flex(-1, 0);
  view->carUpgradeTabsView = tabsRow.With<CarUpgradeTabsView>();
  // The tabs view sits on the row and also uses that row as the parent of its buttons.
  view->carUpgradeTabsView->upgradeTabButtonsContainer = tabsRow.Obj();
  // The chosen stat: its name and the drawing of its part, over the parts held of each rarity.
  auto head = Card(root, "Head", palette::RAISED);
  head.Size(-1, 120).MinSize(-1, 106).Flex(-1, 0);
  auto schematic = head.Child("Background");
  schematic.Free().Anchor(ui::Align::Right).Size(SCHEMATIC_SIZE, SCHEMATIC_SIZE).At(-14, 0);
  auto schematicImage = schematic.With<ui::Image>();
  schematicImage->SetColor(palette::TEXT.WithAlpha(SCHEMATIC_ALPHA));
  // The drawing is decoration inside the head, so it must not take touches meant for something
  // else.
  schematicImage->SetRaycastTarget(false);
  view->backgroundImage = schematic.With<StreamedIcon>();
  // One address per stat that can be tuned. A stat added to the tabs needs an entry here too, or
  // there is no picture to find for it.
  for (StatId stat : {StatId::Engine, StatId::Traction, StatId::Handling, StatId::Nitro})
    view->backgroundImageDatas.push_back({stat, upgrade::StatSchematicAddress(stat)});
  auto hc = head.Column("Column", {.gap = 2, .padding = ui::Padding::Sides(20, 8), .stretch = true});
  hc.Free().Fill();
  view->partHeaderText = hc.Text("Stat", "", Sized(HeadingStyle(), 40)).Size(-1, 46);
  auto details = hc.Row("Held", {.gap = 16, .align = ui::Align::Left, .stretch = false});
  details.Size(-1, 44);
  // Stored as a plain object; MakeDetails wraps it in a node again to append its entries.
  view->tuningPartDetailsPanel = details.Obj();
  auto buttons = root.Row("PurchaseButtons", {.gap = 12, .stretch = true});
  buttons.Size(-1, 330).MinSize(-1, 270).Flex(-1, 0);
  view->purchaseButtonsContainer = buttons.Obj();
  return view;
}

Ref<TuningPurchaseButton> CarTuningUpgradeView::MakePurchaseButton(Rarity rarity) {
  auto card = Card(ui::Node(purchaseButtonsContainer), std::string("Buy") + std::string(json::EnumToString(rarity)),
                   palette::RAISED);
  // Equal weights let the cards share the row's width evenly, however many are made.
  card.Flex(1);
  auto b = card.With<TuningPurchaseButton>();
  b->canvasGroup = card.With<ui::CanvasGroup>();
  auto strip = card.Panel("Rarity", palette::TEXT, RoundedSprite(8));
  strip.Free().Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1);
  // The strip hangs from the card's top edge: 16 in from either side, from 4 to 14 below the edge,
  // so 10 high. On a card 300 wide it is 268 wide.
  strip.GetRect()->SetOffsets({16, -14}, {-16, -4});
  // The text colour is a starting value; this list is how the component reaches the images to be
  // tinted.
  b->coloredImages.push_back(strip.Obj()->Get<ui::Image>());
  auto column = card.Column("Column", {.gap = 4, .padding = ui::Padding::Sides(12, 10), .align = ui::Align::Center,
                                       .stretch = false});
  column.Free().Fill();
  auto top = column.Row("Top", {.gap = 8, .align = ui::Align::Center, .stretch = false});
  top.Size(-1, 60);
  auto icon = top.Child("Icon");
  icon.Size(60, 60);
  icon.With<ui::Image>();
  b->rarityImage = icon.With<StreamedIcon>();
  b->tierText = top.Literal("Tier", "", Sized(HeadingStyle(), 44));
  auto facts = column.Row("Facts", {.gap = 16, .align = ui::Align::Center, .stretch = false});
  facts.Size(-1, 40);
  b->upgradeAmountText = facts.Literal("Gain", "", Sized(ButtonStyle(), 32, palette::GOOD));
  b->installedText = facts.Literal("Installed", "0/0", Sized(CaptionStyle(), 30));
  auto price = column.Row("Price", {.gap = 6, .align = ui::Align::Center, .stretch = false});
  price.Size(-1, 40);
  IconLabel(price, "Coin", Icon::Coin, 30, palette::TEXT);
  b->priceText = price.Literal("Value", "0", Sized(ButtonStyle(), 32));
  // The handler is bound to the component on the card that also holds this button, so destroying
  // the card takes both away together.
  auto buy = PrimaryButton(column, "Install", "MENU_UPGRADE_INSTALL",
                           dravik::Bind(b.Get(), &TuningPurchaseButton::OnClick_Purchase))
                 .Size(230, 100).MinSize(180, 100);
  b->button = buy;
  auto data = buy->Owner().Add<UIButtonData>();
  // The id is the same on the card of every rarity, so it cannot tell the cards apart; the
  // component's rarity does that.
  data->buttonId = std::string(ButtonIds::Dynamic::INSTALL_PART);
  data->isDynamic = true;
  auto arrow = IconLabel(buy, "Arrow", Icon::Play, 24, palette::GOOD);
  arrow.Free().Anchor(ui::Align::Right).Size(30, 30).At(-6, 0);
  // A quarter turn makes the right-pointing play triangle an arrow that points up.
  arrow.Obj()->SetLocalEulerAngles({0, 0, 90});
  b->arrowAnimation = arrow.Obj();
  auto glow = card.Panel("Highlight", palette::ACCENT.WithAlpha(0.12f), RoundedSprite(RADIUS));
  glow.Free().Fill();
  // The glow is made after the column and covers the whole card, so with raycasts on it would
  // swallow the taps on Install.
  glow.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  b->highlightAnim = glow.Obj();
  b->levelupAnimator = LevelUpEffect::Create(card, "LevelUp", palette::GOOD);
  return b;
}

Ref<TuningPartDetails> CarTuningUpgradeView::MakeDetails(Rarity rarity) {
  // The stat's part in the rarity's colours, the rarity's name, the car's class and the count held.
  auto row = ui::Node(tuningPartDetailsPanel)
                 .Row(std::string("Held") + std::string(json::EnumToString(rarity)),
                      {.gap = 6, .align = ui::Align::Left, .stretch = false});
  // A fixed width keeps the entries in line whatever the length of the rarity's name. Four of them
  // with gaps of 16 would need 4 * 230 + 3 * 16 = 968.
  row.Size(230, 48);
  auto d = row.With<TuningPartDetails>();
  d->canvasGroup = row.With<ui::CanvasGroup>();
  auto icon = row.Child("Icon");
  icon.Size(42, 42);
  icon.With<ui::Image>();
  d->rarityImage = icon.With<StreamedIcon>();
  d->rarityText = row.Text("Rarity", "", Sized(ButtonStyle(), 26));
  d->tierText = row.Literal("Tier", "", Sized(ButtonStyle(), 26));
  d->partsLeft = row.Literal("Count", "0", Sized(ButtonStyle(), 30));
  return d;
}

}  // namespace dravik
