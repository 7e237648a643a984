// The garage's car card: selects an owned car, opens the selected car's upgrade page, and unlocks a
// locked car whose blueprints are enough, with the reveal of the unlocked car after the answer.
#pragma once

#include <functional>
#include <string>

#include "engine/animation/animator.h"
#include "frontend/buttons/ui_button_data.h"
#include "frontend/widgets/markers/attention_marker_item.h"
#include "garage/garage/car_item.h"

namespace dravik {

class CarSelectionItem : public CarItem {
 public:
  static constexpr std::string_view ANIM_TRIGGER_ACTIVATE = "Activate";
  static constexpr std::string_view ANIM_TRIGGER_NORMAL = "Normal";

  Ref<UIButtonData> upgradeButton;
  Ref<AttentionMarkerItem> attentionMarker;
  Ref<Object> unlockButton;
  Ref<Object> buttonSpinner;
  Ref<ui::CanvasGroup> classCanvas;
  Ref<Animator> animator;  // optional

  void Initialize(const DataCarConfig& data, bool canPreview, Callback<Ref<CarSelectionItem>> selectCallback,
                  Callback<Ref<CarSelectionItem>> upgradeCallback, const PlayerIdentity& identity);
  void SetInfo(const PlayerIdentity& identity) override;
  void Refresh(const PlayerIdentity* identity);
  void ToggleActive(bool value);
  void ToggleClass(bool value);
  void RefreshAttentionMarker(const PlayerIdentity& identity);
  bool IsSelected() const { return selected; }
  bool IsHighlighted() const;
  bool IsUnlocking() const { return buttonSpinner && buttonSpinner->ActiveSelf(); }

  void OnClick_Select();
  void OnClick_Upgrade();
  void OnClick_Unlock();

  // Tier, then rarity, then stock power, each ascending.
  static bool SortFunc(const Ref<CarSelectionItem>& a, const Ref<CarSelectionItem>& b);

 private:
  void ShowSpinner(bool on);
  void RevealUnlocked(const std::string& carId);

  Callback<Ref<CarSelectionItem>> onSelectClick, onUpgradeClick;
  bool classVisible = true;
  bool selected = false;
};

}  // namespace dravik
