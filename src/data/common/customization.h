// Car customisations as the player's state and rewards carry them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/enums/customization_type.h"
#include "data/enums/enum_text.h"

namespace dravik {

// A customisation kind and the chosen item (or colour text) for it.
struct CustomizationValue {
  CustomizationType id = CustomizationType::Undefined;
  std::string value;

  // One entry per kind; a later entry of the same kind replaces an earlier one.
  static std::map<CustomizationType, std::string> MapValues(const std::vector<CustomizationValue>& values);
  // The customisation ids of the values, in order; empty for none.
  static std::vector<std::string> GetIDs(const std::vector<CustomizationValue>* values);
  bool operator==(const CustomizationValue&) const = default;

  void Describe(json::Fields& f) { f("id", id)("value", value); }
};

// A customisation reward: an item for one car.
struct DataCustomization {
  std::string carId;
  std::string customizationId;
  std::string customizationType;  // wire name of a CustomizationType

  CustomizationType Type() const { return ParseEnum<CustomizationType>(customizationType); }
  bool IsColor() const { return IsColorType(Type()); }
  // "CUSTOMIZATION_" + the type's wire name for the non-colour kinds; none for colours.
  std::optional<std::string> LocalizationTag() const;
  bool IsMatch(const DataCustomization& other) const;

  void Describe(json::Fields& f) {
    f("carId", carId)("customizationId", customizationId)("customizationType", customizationType);
  }
};

}  // namespace dravik
