/*
 * Fills one card with its set's id, name and icon, and passes a press on to the page through the
 * callback.
 */
#include "garage/driver/clothing_set_button.h"

#include "audio/ui_sounds.h"
#include "toolbox/definitions/data_manager.h"

namespace dravik {

void ClothingSetButton::Initialize(std::string id, Ref<ui::ToggleGroup> group, Callback<const std::string&> onSelected,
                                   bool isOn) {
  setId = std::move(id);
  onSetSelected = std::move(onSelected);
  if (toggle) {
    toggle->SetGroup(group);
    toggle->SetIsOnWithoutNotify(isOn);
  }
  if (imageSetIcon) {
    imageSetIcon->SetTexture(nullptr);
    imageSetIcon->SetColor(Color::Clear());
  }
  std::string nameKey;
  // Raised before the request, so a late picture can be told apart: after a second Initialize the
  // count is 2, and a picture asked for under 1 is dropped.
  uint64_t asked = ++generation;
  if (auto* clothing = DataManager::ClothingsDatabase())
    nameKey = clothing->GetVisuals(setId, Bind([this, asked](const PictureAsset& picture) {
                                     if (asked != generation || !picture || !imageSetIcon) return;
                                     imageSetIcon->SetTexture(picture);
                                     imageSetIcon->SetColor(Color::White());
                                   }));
  // Without a name key from the database, the set's id takes its place.
  if (textSetName) textSetName->SetKey(nameKey.empty() ? setId : nameKey);
}

void ClothingSetButton::OnClick() {
  if (onSetSelected) onSetSelected(setId);
  if (toggle) toggle->SetIsOn(true);
  UISounds::Play(AudioEnum::ChangeClothing, false);
}

}  // namespace dravik
