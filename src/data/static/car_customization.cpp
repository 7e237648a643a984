/*
 * Derives thumbnails, name tags and filtered id lists from the customisation catalogue. The name
 * tag builds on the lookup by id and passes a miss on as no value.
 */
#include "data/static/car_customization.h"

namespace dravik {

std::optional<std::string> DataCarCustomizationItem::ThumbnailAddress() const {
  if (!data) return std::nullopt;
  // A colour's data is colour text, not an address, so all colours share one thumbnail.
  if (IsColorType(Type())) return "CarPaintColorBase_TN";
  return *data + "_TN";
}

std::vector<std::string> DataCarCustomization::GetFilteredIds(std::string_view carId, CustomizationType type,
                                                              bool uniqueOnly) const {
  std::vector<std::string> ids;
  for (auto& [id, item] : items) {
    if (item.Type() != type) continue;
    // An item tied to another car is left out even when uniqueOnly is false.
    if (item.carId ? *item.carId == carId : !uniqueOnly) ids.push_back(id);
  }
  return ids;
}

const DataCarCustomizationItem* DataCarCustomization::GetCustomizationItem(const std::string& id) const {
  auto it = items.find(id);
  return it == items.end() ? nullptr : &it->second;
}

std::optional<std::string> DataCarCustomization::GetNameTag(const std::string& id) const {
  auto* item = GetCustomizationItem(id);
  if (!item) return std::nullopt;
  return item->type + "_NAME_" + id;
}

}  // namespace dravik
