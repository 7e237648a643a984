/*
 * Streams a player's icon by address and shows just the newest request. SetIcon compares addresses
 * and numbers each load; Show writes the image and ends the spinner for both cleared and finished
 * requests.
 */
#include "frontend/widgets/icons/player_icon_widget.h"

#include "toolbox/definitions/databases.h"

namespace dravik {

void PlayerIconWidget::SetIcon(const std::optional<DataPlayerIcon>& icon) {
  if (!icon || !image) return;
  auto next = icon->IconAddress();
  if (next.empty()) {
    address.clear();
    // Raising the number makes a load still under way fail its check, so it cannot refill the
    // cleared image.
    ++request;
    Show(std::nullopt);
    return;
  }
  if (next == address) return;
  address = next;
  int mine = ++request;
  if (spinner) spinner->SetActive(true);
  LoadSprite(address, Bind([this, mine](const PictureAsset& picture) {
               if (mine != request) return;
               // A picture that fails to load leaves no earlier player's icon behind.
               Show(picture ? std::optional(ui::Sprite{.texture = picture}) : std::nullopt);
             }));
}

void PlayerIconWidget::Show(const std::optional<ui::Sprite>& sprite) {
  if (spinner) spinner->SetActive(false);
  if (!image) return;
  image->SetSprite(sprite.value_or(ui::Sprite{}));
  image->SetColor(sprite ? Color::White() : Color::White().WithAlpha(0));
}

}  // namespace dravik
