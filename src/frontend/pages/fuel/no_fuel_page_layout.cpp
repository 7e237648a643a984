/*
 * Builds the prompt's widgets and gives the page the references it writes to later. The card
 * stacks a gauge row with the countdown, a row of two offer buttons and a row of gains. The
 * processing dimmer shares the content with the card, while the refill flash hangs on the page's
 * own object. Texts that start empty are filled by the refresh task, the tick or the purchase
 * answer.
 */
#include "engine/ui/theme.h"
#include "frontend/pages/fuel/no_fuel_page.h"
#include "frontend/popups/popup_layout.h"

namespace dravik {
namespace {

// An offer button: its key over a line of an icon and a number.
Ref<ui::Button> OfferButton(ui::Node parent, std::string name, std::string_view key, theme::Icon icon,
                            Ref<ui::Text>& amount, Ref<ui::Text>& glyph, bool primary, Callback<> onClick) {
  auto button = (primary ? theme::PrimaryButton(parent, std::move(name), "", std::move(onClick))
                         : theme::QuietButton(parent, std::move(name), "", std::move(onClick)))
                    .Size(-1, 200)
                    .Flex(1);
  // The themed button brings a label of its own, which makes way for the column below. It has to
  // go first: the column's text is also named "Label", and a later search by that name could find
  // the wrong one.
  Object::Destroy(button->Owner().Find("Label"));
  auto column =
      button.Column("Face", {.gap = 8, .padding = ui::Padding::All(16), .align = ui::Align::Center, .stretch = false});
  column.Free().Fill();
  auto label = column.Text("Label", key, theme::ButtonStyle());
  label->SetAlign(HAlign::Center);
  auto line = column.Row("Price", {.gap = 12, .align = ui::Align::Center, .stretch = false});
  glyph =
      theme::IconLabel(line, "Icon", icon, 56, primary ? theme::palette::TEXT : theme::palette::ACCENT).Size(64, 64);
  auto style = theme::HeadingStyle();
  style.size = 52;
  amount = line.Literal("Amount", "", style);
  return button;
}

}  // namespace

void NoFuelPage::Build(ui::Node content) {
  using namespace theme;
  auto card = Dialog(content, "NO_FUEL_TITLE");
  // The heading is looked up by its path inside the card, so this string has to match the names
  // that the dialog gives its parts.
  popup_layout::Localized(card.Obj()->Find("Title/Heading"))->SetTag("NO_FUEL_TITLE");

  auto gauge = card.Row("Gauge", {.gap = GAP * 2, .align = ui::Align::Left, .stretch = false});
  auto badge = gauge.Panel("Badge", palette::SUNKEN, RoundedSprite(90));
  badge.Size(180, 180);
  IconLabel(badge, "Icon", Icon::Fuel, 110, palette::ACCENT).Free().Fill();
  auto lines = gauge.Column("Lines", {.gap = 8, .stretch = true}).Flex(1);
  Body(lines, "Text", "NO_FUEL_TEXT");
  Caption(lines, "NextIn", "NO_FUEL_NEXT_IN");
  auto timerStyle = HeadingStyle();
  timerStyle.size = 64;
  timerStyle.color = palette::ACCENT;
  // A literal and not a key, because the page writes the time into it as plain characters.
  textFuelTimer = lines.Literal("Timer", "", timerStyle);

  auto offers = card.Row("Offers", {.gap = GAP, .align = ui::Align::Center, .expand = true});
  // The advert's icon stays as built, so its reference is dropped here. The purchase icon is kept
  // in imageCurrency, because the refresh task sets it to a coin or a gem by the offer's currency.
  Ref<ui::Text> adGlyph;
  auto purchase = OfferButton(offers, "Purchase", "NO_FUEL_FILL_TANK", Icon::Gem, textCost, imageCurrency, true,
                              Bind(&NoFuelPage::OnClick_PurchaseFuel));
  auto ad = OfferButton(offers, "WatchAd", "NO_FUEL_WATCH_AD", Icon::Play, textFuelAdRefillAmount, adGlyph, false,
                        Bind(&NoFuelPage::OnClick_WatchAd));
  // The page switches each offer on and off through this component, and PurchaseEnabled reads the
  // button's state back through it.
  buttonPurchase = purchase->Owner().Add<UIButtonData>();
  buttonAd = ad->Owner().Add<UIButtonData>();
  // The full tank's gain sits under the price.
  auto fills = card.Row("Gains", {.gap = GAP, .align = ui::Align::Center, .expand = true});
  auto gainStyle = CaptionStyle();
  gainStyle.align = HAlign::Center;
  // Both gains take an equal share of the row, as the two offers do in theirs, which keeps each
  // gain under its own button.
  textFuelFullRefillAmount = fills.Literal("FullGain", "", gainStyle).Flex(1);
  fills.Text("AdGain", "NO_FUEL_AD_NOTE", gainStyle).Flex(1);

  auto close = QuietButton(card, "Close", "GENERAL_CLOSE", Bind(&NoFuelPage::ClosePage));
  popup_layout::Localized(close->Owner().Find("Label"))->SetTag("GENERAL_CLOSE");

  // Blocks the page while a purchase or an advert runs.
  auto dimmer = content.Panel("Processing", palette::DIMMER);
  dimmer.Fill();
  IconLabel(dimmer, "Spinner", Icon::Settings, 120, palette::ACCENT).Free().Anchor(ui::Align::Center).Size(160, 160);
  // The page keeps no separate busy flag: Processing reads whether this object is active, so it
  // has to start switched off.
  processingDimmer = dimmer.Obj();
  processingDimmer->SetActive(false);

  // The refill flash lies outside the content, so it stays up as the page closes.
  ui::Node root(OwnerRef());
  auto flash = root.Panel("FuelRefill", palette::GOOD, RoundedSprite(60));
  flash.Anchor(ui::Align::Center).Size(420, 200);
  auto flashRow = flash.Row("Row", {.gap = 16, .align = ui::Align::Center, .stretch = false});
  flashRow.Free().Fill();
  IconLabel(flashRow, "Icon", Icon::Fuel, 96, palette::TEXT);
  auto refillStyle = HeadingStyle();
  refillStyle.size = 88;
  textRefill = flashRow.Literal("Amount", "", refillStyle);
  fuelRefillObject = flash.Obj();
  // Stays off until task_ShowRefill turns it on for REFILL_EFFECT_SECONDS.
  fuelRefillObject->SetActive(false);
}

}  // namespace dravik
