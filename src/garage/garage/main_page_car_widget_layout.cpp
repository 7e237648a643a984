/*
 * Builds the node tree of the main page's car panel and hands its parts to the widget's fields.
 * Create makes one card that carries the widget, a button and the button's id, then stacks three
 * rows in it: tier badge with names, power with fuel, and fuel notice with trophies. No car data
 * is read here, so the texts start as placeholders such as "?" and "-".
 */
#include "engine/ui/theme.h"
#include "frontend/buttons/button_ids.h"
#include "frontend/buttons/ui_button_data.h"
#include "garage/garage/garage_widgets.h"
#include "garage/garage/main_page_car_widget.h"

namespace dravik {

Ref<UIMainPageCarWidget> UIMainPageCarWidget::Create(ui::Node parent, std::string name) {
  using namespace theme;
  auto card = Card(parent, std::move(name), palette::PANEL.WithAlpha(0.92f));
  card.Size(620, 230);
  auto widget = card.With<UIMainPageCarWidget>();
  // The button sits on the same object as the widget whose plain pointer its click handler is
  // given, so both belong to one card.
  auto button = card.With<ui::Button>();
  button->useColors = false;
  button->pressScale = 0.97f;
  *button->onClick += dravik::Bind(widget.Get(), &UIMainPageCarWidget::OnClick_ShowUpgradeCar);
  card.With<UIButtonData>()->buttonId = std::string(ButtonIds::Main::CAR_WIDGET);

  auto column = card.Column("Column", {.gap = 6, .padding = ui::Padding::All(22)});
  column.Free().Fill();
  auto top = column.Row("Top", {.gap = 14, .align = ui::Align::Left, .stretch = false});
  top.Size(-1, 84);
  auto badge = top.Panel("Tier", palette::ACCENT, RoundedSprite(16));
  badge.Size(84, 84);
  widget->tierBadge = badge.Obj()->Get<ui::Image>();
  // The letter is laid over the badge and fills it, so centring the text also centres it on the
  // coloured square.
  widget->textTier = badge.Literal("Letter", "?", Sized(HeadingStyle(), 46, palette::BACKGROUND)).Free().Fill();
  widget->textTier->SetAlign(HAlign::Center);
  auto names = top.Column("Names", {.gap = 0}).Flex(1);
  // The heights add up to the badge beside them: 50 for the car name and 34 for the maker row make
  // 84, with a gap of 0.
  names.Size(-1, 84);
  widget->textCarName = garage::LocalizedText(names, "Name", Sized(ButtonStyle(), 46, palette::TEXT)).Size(-1, 50);
  // A long car name shrinks from size 46 down to 26 to stay within its 50 units of height.
  widget->textCarName->TextComponent()->SetAutoSize(true, 26, 46);
  auto maker = names.Row("Maker", {.gap = 12, .align = ui::Align::Left, .stretch = false});
  maker.Size(-1, 34);
  widget->textManufacturerName = garage::LocalizedText(maker, "Name", Sized(CaptionStyle(), 32, palette::MUTED)).Size(180, 34);
  widget->textRarity = garage::LocalizedText(maker, "Rarity", Sized(CaptionStyle(), 32, palette::ACCENT)).Size(180, 34);

  // Seven cells of 44, 100, 96, 44, 40, 70 and 120 units with six gaps of 8 take 562. The card's
  // 620 less 22 of padding on each side leaves 576, so the cells can grow by 14 in all before the
  // row overruns.
  auto numbers = column.Row("Numbers", {.gap = 8, .align = ui::Align::Left, .stretch = false});
  numbers.Size(-1, 60);
  IconLabel(numbers, "PowerIcon", Icon::Bolt, 40, palette::ACCENT).Size(44, 56);
  widget->textPower = numbers.Literal("Power", "???", Sized(ButtonStyle(), 48, palette::TEXT)).Size(100, 60);
  widget->textMaxPower = numbers.Literal("MaxPower", "", Sized(CaptionStyle(), 32, palette::MUTED)).Size(96, 60);
  IconLabel(numbers, "FuelIcon", Icon::Fuel, 38, palette::GOOD).Size(44, 56);
  widget->textFuelAmount = numbers.Literal("Fuel", "?", Sized(ButtonStyle(), 48, palette::TEXT)).Size(40, 60);
  widget->textFuelMax = numbers.Literal("FuelMax", "/?", Sized(ButtonStyle(), 48, palette::TEXT)).Size(70, 60);
  widget->textFuelTimer = numbers.Literal("FuelTimer", "", Sized(CaptionStyle(), 30, palette::MUTED)).Size(120, 60);

  auto bottom = column.Row("Bottom", {.gap = 10, .align = ui::Align::Left, .stretch = false});
  bottom.Size(-1, 56);
  auto noFuel = bottom.Panel("NoFuelRequired", palette::GOOD.WithAlpha(0.25f), RoundedSprite(16));
  noFuel.Size(260, 50);
  noFuel.Text("Text", "MENU_GARAGE_NO_FUEL_NEEDED", Sized(CaptionStyle(), 26, palette::GOOD)).Free().Fill(8);
  widget->noFuelRequiredRoot = noFuel.Obj();
  auto trophies = bottom.Row("Trophies", {.gap = 6, .align = ui::Align::Left, .stretch = false});
  trophies.Size(220, 56);
  auto rank = trophies.Panel("RankIcon", Color::White());
  rank.Size(52, 52);
  widget->trophyIcon = rank.Obj()->Get<ui::Image>();
  widget->trophyIcon->SetPreserveAspect(true);
  widget->textTrophies = trophies.Literal("Count", "-", Sized(ButtonStyle(), 36, palette::TEXT)).Size(110, 56);
  trophies.With<ui::Image>()->SetColor(Color(0, 0, 0, 0));  // the ranking button's touch area
  // This is a second button nested in the card's own, with its own handler, so the trophies lead
  // to the ranking and not to the upgrade page.
  auto ranking = trophies.With<ui::Button>();
  ranking->useColors = false;
  *ranking->onClick += dravik::Bind(widget.Get(), &UIMainPageCarWidget::OnClick_ShowRanking);
  widget->trophyRoot = trophies.Obj();
  widget->uiVictoryPointInfo = UIVictoryPointInfo::Create(bottom, "VictoryPoints");
  // Starts inactive, so the bottom row shows no victory points until the object is switched on
  // through the widget's field.
  widget->uiVictoryPointInfo->Owner().SetActive(false);
  return widget;
}

}  // namespace dravik
