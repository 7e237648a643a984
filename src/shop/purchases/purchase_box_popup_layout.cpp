#include "engine/ui/theme.h"
#include "frontend/popups/popup_layout.h"
#include "shop/purchases/purchase_box_popup.h"

namespace dravik {

void PurchaseBoxPopup::Build(ui::Node content) {
  using namespace theme;
  auto card = Dialog(content, "SHOP_CONFIRM_PURCHASE");
  titleText = popup_layout::Localized(card.Obj()->Find("Title/Heading"));

  // The offer's picture on a halo of its colour, over a band of the same colour.
  auto stage = card.Panel("ImageContainer", palette::SUNKEN, RoundedSprite(40));
  GiveUpHeight(stage, 440);
  imageContainer = stage.Obj();
  auto band = stage.Panel("Background", palette::ACCENT, RoundedSprite(6));
  band.Anchor({0, 0}, {1, 0}).Offsets({40, 24}, {-40, 36});
  backgroundImage = band.Obj()->Get<ui::Image>();
  // A square above the band, as large as the stage lets it be on a short screen.
  auto frame = stage.Child("Frame");
  frame.Fill();
  frame.Offsets({0, 52}, {0, -16});
  auto square = frame.Child("Square");
  square.Fill();
  auto fit = square.With<ui::AspectRatioFitter>();
  fit->mode = ui::AspectMode::FitInParent;
  fit->aspectRatio = 1;
  auto halo = square.Panel("Halo", palette::ACCENT.WithAlpha(0.3f), RoundedSprite(180));
  halo.Fill();
  imageHalo = halo.Obj()->Get<ui::Image>();
  auto picture = square.Add<ui::Image>("Picture").Fill(30);
  picture->SetPreserveAspect(true);
  image = picture.Obj()->Add<WebImage>();
  image->simpleTarget = picture.Target();

  auto textStyle = BodyStyle();
  textStyle.align = HAlign::Center;
  contentText = popup_layout::Localized(card.Text("Content", "", textStyle));
  auto infoStyle = CaptionStyle();
  infoStyle.align = HAlign::Center;
  descriptionText = popup_layout::Localized(card.Text("Info", "", infoStyle));

  auto buttons = popup_layout::ButtonRow(card);
  auto close = QuietButton(buttons, "Close", "GENERAL_CANCEL", Bind(&PurchaseBoxPopup::OnClick_Close));
  popup_layout::Localized(close->Owner().Find("Label"))->SetTag("GENERAL_CANCEL");
  // The price button: "Buy", the currency's icon and the price.
  auto buy = PrimaryButton(buttons, "Buy", "", Bind(&PurchaseBoxPopup::OnClick_Ok));
  Object::Destroy(buy->Owner().Find("Label"));
  priceButton = buy.Target();
  priceButtonImage = buy.Obj()->Get<ui::Image>();
  auto face = buy.Row("Face", {.gap = 12, .align = ui::Align::Center, .stretch = false});
  face.Free().Fill();
  popup_layout::Localized(face.Text("Label", "SHOP_BUY", ButtonStyle()))->SetTag("SHOP_BUY");
  auto icon = face.Add<ui::Image>("Icon").Size(64, 64);
  icon->SetPreserveAspect(true);
  priceButtonIcon = icon.Target();
  priceButtonText = face.Literal("Price", "", ButtonStyle());
  // Opened before any offer is given, it shows the empty template: no icon and no picture.
  ResetToTemplate();
}

}  // namespace dravik
