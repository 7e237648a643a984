// The catalogue of car paints, decals and their colours, shared by all cars or unique to one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/enums/customization_type.h"
#include "data/enums/enum_text.h"
#include "toolbox/core/ordered_map.h"

namespace dravik {

struct DataCarCustomizationItem {
  std::string type;  // wire name of a CustomizationType
  std::optional<std::string> data;  // texture address, or a colour text "#RRGGBB"
  bool canDrop = false;
  bool isDefault = false;
  std::optional<std::string> carId;  // set for items unique to one car

  CustomizationType Type() const { return ParseEnum<CustomizationType>(type); }
  bool IsUnique() const { return carId.has_value(); }
  // A default without data: "nothing applied".
  bool IsEmpty() const { return isDefault && !data; }
  // "CarPaintColorBase_TN" for colours, else data + "_TN"; none without data.
  std::optional<std::string> ThumbnailAddress() const;

  void Describe(json::Fields& f) {
    f("type", type)("data", data)("canDrop", canDrop)("isDefault", isDefault)("carId",
                                                                                                       carId);
  }
};

struct DataCarCustomization {
  // By customisation id, in the static data's order: the catalogue's order, which the lists follow.
  OrderedMap<DataCarCustomizationItem> items;

  // The car's own items of the type, plus the shared ones unless uniqueOnly.
  std::vector<std::string> GetFilteredIds(std::string_view carId, CustomizationType type, bool uniqueOnly) const;
  const DataCarCustomizationItem* GetCustomizationItem(const std::string& id) const;
  // The type's wire name + "_NAME_" + id; none for an id outside the catalogue.
  std::optional<std::string> GetNameTag(const std::string& id) const;

  void Describe(json::Fields& f) { f("items", items); }
};

}  // namespace dravik
