#include "engine/ui/theme.h"
#include "frontend/buttons/button_ids.h"
#include "frontend/buttons/ui_button_data.h"
#include "garage/upgrade/car_tuning_upgrade_view.h"

namespace dravik {
namespace {

using namespace theme;

}  // namespace

Ref<CarTuningUpgradeView> CarTuningUpgradeView::Create(ui::Node box) {
  auto root = box.Column("Tuning", {.gap = 14, .stretch = true});
  root.Free().Fill();
  auto view = root.With<CarTuningUpgradeView>();
  auto tabsRow = root.Row("StatTabs", {.gap = 12, .stretch = true});
  tabsRow.Size(-1, 130).Flex(-1, 0);
  view->carUpgradeTabsView = tabsRow.With<CarUpgradeTabsView>();
  view->carUpgradeTabsView->upgradeTabButtonsContainer = tabsRow.Obj();
  auto head = root.Row("Head", {.gap = 12, .align = ui::Align::Left, .stretch = false});
  head.Size(-1, 50);
  view->partHeaderText = head.Text("Stat", "", Sized(HeadingStyle(), 40)).Flex(1);
  auto details = head.Row("Held", {.gap = 12, .align = ui::Align::Right, .stretch = false});
  details.Size(460, 50);
  view->tuningPartDetailsPanel = details.Obj();
  auto buttons = root.Row("PurchaseButtons", {.gap = 12, .stretch = true});
  buttons.Size(-1, 330).Flex(-1, 0);
  view->purchaseButtonsContainer = buttons.Obj();
  return view;
}

Ref<TuningPurchaseButton> CarTuningUpgradeView::MakePurchaseButton(Rarity rarity) {
  auto card = Card(ui::Node(purchaseButtonsContainer), std::string("Buy") + std::string(json::EnumToString(rarity)),
                   palette::RAISED);
  card.Flex(1);
  auto b = card.With<TuningPurchaseButton>();
  b->canvasGroup = card.With<ui::CanvasGroup>();
  auto strip = card.Panel("Rarity", palette::TEXT, RoundedSprite(8));
  strip.Free().Anchor({0, 1}, {1, 1}).Pivot(0.5f, 1);
  strip.GetRect()->SetOffsets({16, -14}, {-16, -4});
  b->coloredImages.push_back(strip.Obj()->Get<ui::Image>());
  auto column = card.Column("Column", {.gap = 4, .padding = ui::Padding::Sides(12, 20), .align = ui::Align::Top,
                                       .stretch = false});
  column.Free().Fill();
  auto top = column.Row("Top", {.gap = 8, .align = ui::Align::Center, .stretch = false});
  top.Size(-1, 70);
  auto icon = top.Child("Icon");
  icon.Size(70, 70);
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
  auto buy = PrimaryButton(column, "Install", "MENU_UPGRADE_INSTALL",
                           dravik::Bind(b.Get(), &TuningPurchaseButton::OnClick_Purchase))
                 .Size(230, 100).MinSize(180, 100);
  b->button = buy;
  auto data = buy->Owner().Add<UIButtonData>();
  data->buttonId = std::string(ButtonIds::Dynamic::INSTALL_PART);
  data->isDynamic = true;
  auto arrow = IconLabel(buy, "Arrow", Icon::Play, 24, palette::GOOD);
  arrow.Free().Anchor(ui::Align::Right).Size(30, 30).At(-6, 0);
  arrow.Obj()->SetLocalEulerAngles({0, 0, 90});
  b->arrowAnimation = arrow.Obj();
  auto glow = card.Panel("Highlight", palette::ACCENT.WithAlpha(0.12f), RoundedSprite(RADIUS));
  glow.Free().Fill();
  glow.Obj()->Get<ui::Image>()->SetRaycastTarget(false);
  b->highlightAnim = glow.Obj();
  b->levelupAnimator = LevelUpEffect::Create(card, "LevelUp", palette::GOOD);
  return b;
}

Ref<TuningPartDetails> CarTuningUpgradeView::MakeDetails(Rarity rarity) {
  auto row = ui::Node(tuningPartDetailsPanel)
                 .Row(std::string("Held") + std::string(json::EnumToString(rarity)),
                      {.gap = 4, .align = ui::Align::Center, .stretch = false});
  row.Size(140, 50);
  auto d = row.With<TuningPartDetails>();
  d->canvasGroup = row.With<ui::CanvasGroup>();
  auto icon = row.Child("Icon");
  icon.Size(44, 44);
  icon.With<ui::Image>();
  d->rarityImage = icon.With<StreamedIcon>();
  d->tierText = row.Literal("Tier", "", Sized(ButtonStyle(), 30));
  d->partsLeft = row.Literal("Count", "0", Sized(ButtonStyle(), 32));
  d->rarityText = row.Text("Rarity", "", Sized(CaptionStyle(), 1));
  d->rarityText->Owner().SetActive(false);  // the colour says the rarity on this narrow row
  return d;
}

}  // namespace dravik
