/*
 * Shows a picture that arrives late, either loaded here by address or delivered through a
 * callback, with a placeholder and spinner meanwhile. Both ways end in SetStreamedSprite, which
 * remembers the sprite even before Awake has found the image.
 */
#include "frontend/widgets/streamed_icon.h"

namespace dravik {

void StreamedIcon::Awake() {
  image = Owner().Get<ui::Image>();
  // A picture that arrived while the icon was still inactive is shown now.
  if (image && spriteStreamed) SetStreamedSprite(spriteStreamed);
  if (image && !spriteStreamed && !spritePlaceholder) image->SetEnabled(false);
}

void StreamedIcon::ShowSpinner(bool on) {
  if (spinner && spinner->ActiveSelf() != on) spinner->SetActive(on);
}

void StreamedIcon::Release() {
  iconInstance.Release();
  iconInstance = {};
  held.reset();
  // Makes completions of earlier loads stale: one started at count 3 finds 4 and returns without
  // touching the icon.
  ++loads;
}

void StreamedIcon::InitializeAddressable(const std::string& spriteAddress, std::optional<ui::Sprite> placeholderSprite,
                                         bool forceSpinnerOn) {
  // Asking again for the current address keeps its load, running or finished.
  if (iconInstance.IsValid() && iconInstance.Address() == spriteAddress) return;
  Release();
  if (spriteAddress.empty()) return SetStreamedSprite(std::nullopt);
  if (forceSpinnerOn) ShowSpinner(true);
  if (placeholderSprite) SetPlaceholderSprite(*placeholderSprite);
  uint64_t load = loads;
  iconInstance = AddressablesManager::LoadAsset<Texture>(spriteAddress, AssetLoadMode::Scene);
  iconInstance.Completed(Bind([this, load](std::shared_ptr<const Texture> texture) {
    if (load != loads) return;
    SetStreamedSprite(texture ? std::optional(ui::Sprite{.texture = std::move(texture)}) : std::nullopt);
  }));
}

void StreamedIcon::SetStreamedSprite(std::optional<ui::Sprite> sprite) {
  spriteStreamed = std::move(sprite);
  if (image) {
    image->SetEnabled(spriteStreamed.has_value());
    if (spriteStreamed) image->SetSprite(*spriteStreamed);
  }
  ShowSpinner(false);
}

void StreamedIcon::SetPlaceholderSprite(ui::Sprite sprite) {
  spritePlaceholder = std::move(sprite);
  // A placeholder never replaces a picture that has already arrived; it is only remembered.
  if (!spriteStreamed && image) {
    image->SetEnabled(true);
    image->SetSprite(*spritePlaceholder);
  }
}

// This callback doesn't check the load count; dropping the held subscription in Release is what
// stops a late delivery.
Callback<std::optional<ui::Sprite>> StreamedIcon::GetStreamingCallback(bool useSpinner) {
  ShowSpinner(useSpinner);
  return Bind([this](std::optional<ui::Sprite> sprite) { SetStreamedSprite(std::move(sprite)); });
}

}  // namespace dravik
