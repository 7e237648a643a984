// One piece of clothing in the gear tab's list: its thumbnail and name, a highlight while it is the
// one worn, a lock and grey picture while the player has not unlocked it, and a new-item marker.
#pragma once

#include <vector>

#include "data/static/clothing.h"
#include "engine/core/callback.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "frontend/widgets/markers/attention_marker_item.h"
#include "frontend/widgets/streamed_icon.h"
#include "engine/ui/text.h"

namespace dravik {

class ClothingItem : public Component {
 public:
  static constexpr const char* LOCKED_TOOLTIP = "MENU_GEAR_AVAILABLE_IN_LOOT";

  Ref<StreamedIcon> icon;
  Ref<ui::Text> nameLabel;
  std::vector<Ref<Object>> highlightedItems;  // shown while selected
  Ref<Object> rootLocked;
  Ref<ui::Image> gearImage;
  Ref<AttentionMarkerItem> markerItem;

  void Initialize(const DataClothingItem& data, Callback<ClothingItem*> onClick);
  // Marks the item as the one worn; selecting it clears its new-item markers and its slot's.
  void SetSelected(bool value);
  bool Selected() const { return selected; }
  void SetLocked(bool value);
  bool Locked() const { return locked; }
  // The text its label shows now, for ordering.
  std::string LocalizedName() const;
  const DataClothingItem& ClothingData() const { return clothingData; }
  const std::string& Id() const { return clothingData.id; }
  void OnClick();

 private:
  Ref<ui::Button> Button();

  Ref<ui::Button> button;
  Callback<ClothingItem*> buttonCallback;
  DataClothingItem clothingData;
  bool locked = false;
  bool selected = true;  // the template sets it false once wired, which touches every highlight
};

}  // namespace dravik
