// "POPUP_PURCHASE": asks the player to confirm buying one shop offer. It shows the offer's picture on a
// halo of the offer's colour, its name and description, a line about what kind of thing it gives, and
// a price button in the price currency's colour with its icon. OK closes the page and then buys; the
// close button and the back key close it and run the close action, if any. One page serves every
// offer, so each opening first puts every part back as the layout made it.
//
//   PageManager::Require().Push<PurchaseBoxPopup>(PageIds::Overlay::POPUP_PURCHASE)
//       ->SetContent(item, Bind([this] { Buy(); }), {}, "250");
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "data/shop/shop_content.h"
#include "engine/ui/selectable.h"
#include "frontend/pages/page.h"
#include "frontend/widgets/web_image.h"
#include "toolbox/localization/text_localized.h"

namespace dravik {

class PurchaseBoxPopup : public Page {
 public:
  using Action = std::function<void()>;

  // Fills the page for the offer; currencyAmount is the price text (empty for none).
  void SetContent(const DataPurchasesItem& shopItem, Action ok, Action cancel, const std::string& currencyAmount);

  void OnClick_Ok();
  void OnClick_Close();
  void OnBackButtonPressed() override { OnClick_Close(); }

  // Read by tests and scripts.
  std::string PriceText() const;
  bool PriceIconShown() const;
  Color PriceButtonColor() const;
  Color HaloColor() const;
  const std::string& PictureAddress() const { return pictureAddress; }

 protected:
  void Build(ui::Node content) override;

 private:
  void ResetToTemplate();

  // Scene parts (the layout file).
  Ref<ui::Button> priceButton;
  Ref<ui::Image> priceButtonImage, backgroundImage, priceButtonIcon, imageHalo;
  Ref<ui::Image> glowImage;  // optional
  Ref<TextLocalized> titleText, contentText, descriptionText;
  Ref<ui::Text> priceButtonText;
  Ref<Object> imageContainer;
  Ref<WebImage> image;

  // What the layout made, put back at each opening.
  struct Template {
    ui::ColorStates priceColors;
    Color background, halo, content, glow;
    std::optional<ui::Sprite> priceIcon;
  };
  std::optional<Template> made;

  // NOLINTBEGIN(readability-identifier-naming): named as the page's documented parts
  Action cb_Ok;
  Action cb_Close;
  // NOLINTEND(readability-identifier-naming)
  std::string pictureAddress;
};

}  // namespace dravik
