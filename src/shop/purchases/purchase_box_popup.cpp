/*
 * Fills the purchase confirmation for one offer and runs the action the player picks. SetContent
 * first calls ResetToTemplate, then lays the offer's texts, price, picture and colours over the
 * restored layout. The first reset also records that layout, so it has to run before any offer has
 * touched the widgets; Build does this as its last step. Both buttons take their callback out, pop
 * the page and then run the callback.
 */
#include "shop/purchases/purchase_box_popup.h"

#include "engine/ui/text.h"
#include "frontend/buttons/ui_bank.h"
#include "frontend/pages/page_manager.h"
#include "toolbox/definitions/data_manager.h"

namespace dravik {
namespace {

// The first state is the colour itself and the others derive from it: a channel of 0.5 becomes
// 0.56 when lightened and 0.4 when darkened, and the last state keeps the colour at 0.4 alpha.
ui::ColorStates Tinted(Color c) {
  return {c, Lerp(c, Color::White(), 0.12f), Lerp(c, Color::Black(), 0.2f), c.WithAlpha(0.4f)};
}

// The first content's amount: a pair such as {"id": car, "value": 8} shows its value.
std::string ShownCount(const DataPurchasesItem& item) {
  auto count = item.GetResourceCount();
  if (auto pair = json::Parse<IdValue<int32_t>>(count, false)) return std::to_string(pair->value);
  return count;
}

}  // namespace

void PurchaseBoxPopup::ResetToTemplate() {
  if (!made) {
    made = Template{priceButton->colors, backgroundImage->GetColor(), imageHalo->GetColor(),
                    contentText->Owner().Get<ui::Text>()->GetColor(),
                    glowImage ? glowImage->GetColor() : Color::White(), std::nullopt};
    // An icon without a texture is not recorded, which is what keeps the icon hidden after each
    // reset.
    if (priceButtonIcon->GetSprite().texture) made->priceIcon = priceButtonIcon->GetSprite();
  }
  priceButton->colors = made->priceColors;
  priceButtonImage->SetColor(made->priceColors.normal);
  backgroundImage->SetColor(made->background);
  imageHalo->SetColor(made->halo);
  contentText->Owner().Get<ui::Text>()->SetColor(made->content);
  if (glowImage) glowImage->SetColor(made->glow);
  if (made->priceIcon) priceButtonIcon->SetSprite(*made->priceIcon);
  priceButtonIcon->Owner().SetActive(made->priceIcon.has_value());
  priceButtonText->SetText("");
  titleText->SetTag("SHOP_CONFIRM_PURCHASE");
  contentText->SetTag("");
  descriptionText->SetTag("");
  image->SetType(WebImage::ImageType::Hidden);
  pictureAddress.clear();
  // Dropping both callbacks keeps an earlier offer's action from running for the next one.
  cb_Ok = {};
  cb_Close = {};
}

void PurchaseBoxPopup::SetContent(const DataPurchasesItem& shopItem, Action ok, Action cancel,
                                  const std::string& currencyAmount) {
  // Must come before everything else here, since it also clears the callbacks and the picture
  // address set further down.
  ResetToTemplate();
  std::string currency;
  if (shopItem.priceData.ingamePrice) currency = std::string(json::EnumToString(shopItem.priceData.ingamePrice->ID()));

  if (!shopItem.meta.titleLocalizationKey.empty()) titleText->SetTag(shopItem.meta.titleLocalizationKey);
  contentText->Set(shopItem.meta.descriptionLocalizationKey, {ShownCount(shopItem)});
  cb_Ok = std::move(ok);
  cb_Close = std::move(cancel);
  descriptionText->SetTag("SHOP_INFO_" + std::string(json::EnumToString(shopItem.GetSingleResourceType())));
  priceButtonText->SetText(currencyAmount);

  if (!currencyAmount.empty()) {
    const auto* bank = UIBank::HasInstance() ? UIBank::Instance().Get() : nullptr;
    if (!currency.empty()) {
      // Without a bank, or with a currency it has no colour for, the button keeps the template's
      // colours.
      if (bank && bank->HasColor(currency)) {
        priceButton->colors = Tinted(bank->FindColor(currency));
        priceButtonImage->SetColor(priceButton->colors.normal);
      }
      if (auto sprite = bank ? bank->FindSprite("ICON_" + currency) : std::nullopt) {
        priceButtonIcon->SetSprite(*sprite);
        // The reset hides the icon when the template has none, so setting the sprite alone would
        // not show it.
        priceButtonIcon->Owner().SetActive(true);
      }
    } else {
      priceButtonIcon->Owner().SetActive(false);
    }
  }

  imageContainer->SetActive(true);
  const auto* images = DataManager::PurchasesImageDatabase();
  // When no picture is found the image stays hidden, as the reset left it.
  if (auto address = images ? images->FindSprite(shopItem.meta.icon) : std::nullopt) {
    pictureAddress = *address;
    image->DownloadImage(*address, "SHOP_ITEM", {});
  }
  Color color = images ? images->FindColor(shopItem.meta.icon) : Color::White();
  contentText->Owner().Get<ui::Text>()->SetColor(color);
  backgroundImage->SetColor(color);
  if (glowImage) glowImage->SetColor(color);
  // The halo takes the offer's hue but keeps the layout's own alpha, so it stays translucent
  // behind the picture.
  if (made) imageHalo->SetColor(color.WithAlpha(made->halo.a));
}

void PurchaseBoxPopup::OnClick_Ok() {
  // The callback is moved out and cleared first, so a second press finds nothing to run. It is
  // called after the pop, so a page it opens comes up once this one has been told to close.
  auto action = std::move(cb_Ok);
  cb_Ok = {};
  if (PageManager::HasInstance()) PageManager::Require().Pop(PageId());
  if (action) action();
}

// Works in the same order as OK. With an empty close action the page just closes.
void PurchaseBoxPopup::OnClick_Close() {
  auto action = std::move(cb_Close);
  cb_Close = {};
  if (PageManager::HasInstance()) PageManager::Require().Pop(PageId());
  if (action) action();
}

std::string PurchaseBoxPopup::PriceText() const { return priceButtonText ? priceButtonText->GetText() : std::string(); }
bool PurchaseBoxPopup::PriceIconShown() const { return priceButtonIcon && priceButtonIcon->Owner().ActiveSelf(); }
Color PurchaseBoxPopup::PriceButtonColor() const { return priceButton ? priceButton->colors.normal : Color::Clear(); }
Color PurchaseBoxPopup::HaloColor() const { return imageHalo ? imageHalo->GetColor() : Color::Clear(); }

}  // namespace dravik
