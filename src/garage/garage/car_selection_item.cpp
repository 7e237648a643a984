/*
 * Turns a player identity into the look of one garage card and passes taps to the callbacks given
 * at set-up. SetInfo is the redraw path: it refreshes the unlock button and the attention marker,
 * then lets ToggleActive choose the frame. An unlock shows the spinner, sends the request and ends
 * in the reveal page, after which the card selects itself. The spinner's active state doubles as
 * the record that a request is running.
 */
#include "garage/garage/car_selection_item.h"

#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"
#include "garage/garage/garage_support.h"
#include "garage/upgrade/car_unlock_animation_page.h"
#include "online/server_api.h"

namespace dravik {

void CarSelectionItem::Initialize(const DataCarConfig& data, bool canPreview,
                                  Callback<Ref<CarSelectionItem>> selectCallback,
                                  Callback<Ref<CarSelectionItem>> upgradeCallback, const PlayerIdentity& identity) {
  allowPreview = canPreview;
  onSelectClick = std::move(selectCallback);
  onUpgradeClick = std::move(upgradeCallback);
  carData = data;
  // The spinner goes off before SetInfo, which reads it through IsUnlocking to decide on the
  // unlock button.
  ShowSpinner(false);
  if (upgradeButton) upgradeButton->Initialize(data.id);
  SetInfo(identity);
}

void CarSelectionItem::SetInfo(const PlayerIdentity& identity) {
  CarItem::SetInfo(identity);
  // A redraw in the middle of an unlock must not bring the button back beside the spinner.
  if (unlockButton) unlockButton->SetActive(isUnlockable && !IsUnlocking());
  RefreshAttentionMarker(identity);
  // The empty id is ruled out first, or a card without a car would match a player with no selected
  // car.
  ToggleActive(!carData.id.empty() && identity.selectedCarID == carData.id);
}

void CarSelectionItem::Refresh(const PlayerIdentity* identity) {
  if (identity) SetInfo(*identity);
}

void CarSelectionItem::ToggleActive(bool value) {
  selected = value;
  if (carData.id.empty()) {
    SetFrame(Frame::Locked);
    if (selectorObject) selectorObject->SetActive(false);
    return;
  }
  // The selected card's button is disabled, since selecting it again would do nothing.
  if (button) button->SetEnabled(!value);
  if (isLocked) {
    SetFrame(Frame::Locked);
    if (classCanvas) classCanvas->alpha = 0;
  } else {
    // Restores what ToggleClass last asked for, as a locked card sets the alpha to 0 without
    // touching classVisible.
    if (classCanvas) classCanvas->alpha = classVisible ? 1.0f : 0.0f;
    SetFrame(value ? Frame::Selected : Frame::Default);
    if (animator) animator->SetTrigger(value ? ANIM_TRIGGER_ACTIVATE : ANIM_TRIGGER_NORMAL);
  }
  if (selectorObject) selectorObject->SetActive(value);
  if (upgradeButton) upgradeButton->Owner().SetActive(value && !isLocked);
}

void CarSelectionItem::ToggleClass(bool value) {
  classVisible = value;
  if (classCanvas) classCanvas->alpha = value ? 1.0f : 0.0f;
}

void CarSelectionItem::RefreshAttentionMarker(const PlayerIdentity& identity) {
  if (!attentionMarker) return;
  // A car that is locked and not yet unlockable keeps the marker as it was.
  if (isLocked && !isUnlockable) return;
  std::vector<AttentionDetails> keys{{AttentionCategory::RankUp, carData.id}, {AttentionCategory::CarRanking, carData.id}};
  // A customizable car also watches the general customization key and one key for each decal id
  // the game data lists for it.
  if (carData.isCustomizable) {
    keys.push_back({AttentionCategory::Customization, {}});
    if (auto* blob = garage::StaticBlob())
      for (auto& id : blob->carCustomizations.GetFilteredIds(carData.id, CustomizationType::Decal, true))
        keys.push_back({AttentionCategory::Customization_Unique, id});
  }
  (void)identity;
  attentionMarker->SetDetails(std::move(keys));
}

bool CarSelectionItem::IsHighlighted() const { return upgradeButton && upgradeButton->IsHighlighted(); }

void CarSelectionItem::OnClick_Select() {
  if (!selected) onSelectClick(Ref<CarSelectionItem>(this));
}

void CarSelectionItem::OnClick_Upgrade() { onUpgradeClick(Ref<CarSelectionItem>(this)); }

// Turning the spinner off does not show the unlock button again; the caller decides that, as the
// failure answer does.
void CarSelectionItem::ShowSpinner(bool on) {
  if (buttonSpinner) buttonSpinner->SetActive(on);
  if (unlockButton && on) unlockButton->SetActive(false);
}

void CarSelectionItem::OnClick_Unlock() {
  // One request at a time: taps while the spinner shows are ignored.
  if (IsUnlocking() || carData.id.empty()) return;
  ShowSpinner(true);
  // A selection still waiting goes first, so that it cannot overwrite the car the unlock selects.
  ServerAPI::API_FlushIdentityUpdate({});
  // The id is copied before the request, so the call does not lean on the card's own data.
  std::string carId = carData.id;
  ServerAPI::API_UnlockCar(
      carId, Bind([this](const answer::UnlockCar& response) {
        ShowSpinner(false);
        RevealUnlocked(response.carState.id);
      }),
      Bind([this](int, const std::string&) {
        ShowSpinner(false);
        // Only a failure offers the button again; a success goes on to the reveal.
        if (unlockButton) unlockButton->SetActive(isUnlockable);
      }),
      "car_unlock");
}

void CarSelectionItem::RevealUnlocked(const std::string& carId) {
  // The card may be gone when the reveal ends, so the reference is checked before use.
  auto done = [self = Ref<CarSelectionItem>(this)] {
    if (self) self->OnClick_Select();
  };
  // The answer has selected the car already; the card selects itself once the reveal is over.
  if (PageManager::HasInstance())
    if (auto reveal = PageManager::Require().Push<CarUnlockAnimationPage>(PageIds::Overlay::CAR_UNLOCK)) {
      reveal->Initialize(carId, done);
      return;
    }
  // With no page manager, or when the page could not be pushed, the selection follows at once.
  done();
}

// Neither reference may be null, as both are dereferenced unchecked. Tuples compare left to right,
// so stock power counts only between cars of equal tier and rarity.
bool CarSelectionItem::SortFunc(const Ref<CarSelectionItem>& a, const Ref<CarSelectionItem>& b) {
  auto key = [](const CarSelectionItem& item) {
    const auto& c = item.carData;
    return std::tuple(static_cast<int32_t>(c.GetTier()), static_cast<int32_t>(c.GetRarity()), c.stats.stockPower);
  };
  return key(*a) < key(*b);
}

}  // namespace dravik
