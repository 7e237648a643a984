/*
 * Fills one clothing tile and keeps its selected and locked states. Initialize must come first,
 * since selection, the click and the marker use the data and callback it stores. The two states
 * are independent: selection turns the button off, while a lock leaves it on and changes what a
 * click does.
 */
#include "garage/gear/clothing_item.h"

#include "data/common/resource_value.h"
#include "engine/core/log.h"
#include "toolbox/core/logs.h"
#include "frontend/widgets/markers/attention_marker_manager.h"
#include "frontend/widgets/resources/resource_util.h"
#include "frontend/widgets/tooltip/tooltip_manager.h"

namespace dravik {
namespace {
constexpr Color LOCKED_TINT{0.5f, 0.5f, 0.5f, 1};
}  // namespace

Ref<ui::Button> ClothingItem::Button() {
  if (!button) button = Owner().Get<ui::Button>();
  return button;
}

void ClothingItem::Initialize(const DataClothingItem& data, Callback<ClothingItem*> onClick) {
  clothingData = data;
  buttonCallback = std::move(onClick);
  auto resource = ResourceValue::Create(ResourceType::Clothing, data.id);
  // The picture may arrive later through this callback, and the placeholder stands in until then.
  // Without an icon the callback stays empty.
  ResourceSpriteCallback delivered;
  if (icon) delivered = icon->GetStreamingCallback(true);
  auto shown = ResourceUtil::ParseGeneric(&resource, std::move(delivered));
  if (icon && shown.placeholderSprite) icon->SetPlaceholderSprite(*shown.placeholderSprite);
  if (nameLabel) nameLabel->SetKey(shown.itemTag.empty() ? data.id : shown.itemTag);
  if (markerItem) markerItem->SetDetails({{AttentionCategory::Clothing, data.id}});
}

void ClothingItem::SetSelected(bool value) {
  // Highlights are touched only on a change. The field starts as true, so the first call with
  // false does hide them.
  if (value != selected)
    for (auto& object : highlightedItems)
      if (object) object->SetActive(value);
  selected = value;
  // The selected item can't be tapped again.
  if (auto b = Button()) b->SetInteractable(!value);
  if (!value) return;
  std::vector<std::string> ids{clothingData.id};
  // Not every slot has a name, so the slot's marker is cleared only if there is one.
  if (auto slot = TargetTypeAsString(clothingData.AttachSlot())) ids.push_back(*slot);
  AttentionMarkerManager::ClearAttentionTarget(AttentionCategory::Clothing, ids);
}

void ClothingItem::SetLocked(bool value) {
  locked = value;
  if (rootLocked) rootLocked->SetActive(value);
  if (gearImage) {
    gearImage->SetMaterial(value ? CanvasMaterial::Greyscale : CanvasMaterial::Normal);
    gearImage->SetColor(value ? LOCKED_TINT : Color::White());
  }
}

std::string ClothingItem::LocalizedName() const { return nameLabel ? nameLabel->GetText() : clothingData.id; }

void ClothingItem::OnClick() {
  Log::Info(Logs::UI, "ClothingItem OnClick");
  // A locked item still takes taps, but answers with the tooltip and never reaches the callback.
  if (locked) {
    TooltipManager::Show(std::nullopt, LOCKED_TOOLTIP, {});
    return;
  }
  if (buttonCallback) buttonCallback(this);
}

}  // namespace dravik
