// An icon whose picture streams in by asset address, with a placeholder and an optional spinner until
// it arrives. Asking again for the address already shown loads nothing; a new address gives the old
// picture back first, and a late load of an earlier address never replaces the current one.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/callback.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "toolbox/assets/addressables_manager.h"

namespace dravik {

class StreamedIcon : public Component {
 public:
  Ref<Object> spinner;  // optional

  void Awake() override;
  void OnDestroy() override { Release(); }

  void InitializeAddressable(const std::string& spriteAddress, std::optional<ui::Sprite> placeholderSprite = {},
                             bool forceSpinnerOn = false);
  void SetStreamedSprite(std::optional<ui::Sprite> sprite);
  void SetPlaceholderSprite(ui::Sprite sprite);
  // Shows or hides the spinner, and gives a callback that shows the sprite it is handed.
  Callback<std::optional<ui::Sprite>> GetStreamingCallback(bool useSpinner);
  void Release();
  // Keeps a subscription to a picture that is still to come (a resource visual's); the next one, an
  // address or destruction drops it, so a late picture of an earlier value never lands here.
  void Hold(std::shared_ptr<void> subscription) { held = std::move(subscription); }

  Ref<ui::Image> Image() const { return image; }
  bool ImageEnabled() const { return image && image->Enabled(); }
  bool SpinnerEnabled() const { return spinner && spinner->ActiveSelf(); }
  bool HasStreamedSprite() const { return spriteStreamed.has_value(); }
  const std::string& Address() const { return iconInstance.Address(); }
  void SetColor(Color c) {
    if (image) image->SetColor(c);
  }

 private:
  void ShowSpinner(bool on);

  Ref<ui::Image> image;
  std::optional<ui::Sprite> spritePlaceholder;
  std::optional<ui::Sprite> spriteStreamed;
  AssetInstance<Texture> iconInstance;
  uint64_t loads = 0;
  std::shared_ptr<void> held;
};

}  // namespace dravik
