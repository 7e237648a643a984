/*
 * Lookups and comparisons on customisation records, with kinds compared as parsed values rather
 * than as texts.
 */
#include "data/common/customization.h"

namespace dravik {

std::vector<std::string> CustomizationValue::GetIDs(const std::vector<CustomizationValue>* values) {
  std::vector<std::string> out;
  if (values)
    for (auto& v : *values) out.push_back(v.value);
  return out;
}

std::map<CustomizationType, std::string> CustomizationValue::MapValues(const std::vector<CustomizationValue>& values) {
  std::map<CustomizationType, std::string> map;
  for (auto& v : values) map[v.id] = v.value;
  return map;
}

std::optional<std::string> DataCustomization::LocalizationTag() const {
  if (IsColor()) return std::nullopt;
  // Uses the text as received, so "PAINT" gives "CUSTOMIZATION_PAINT".
  return "CUSTOMIZATION_" + customizationType;
}

// Type texts that name no kind all parse to Undefined and so count as equal here.
bool DataCustomization::IsMatch(const DataCustomization& other) const {
  return Type() == other.Type() && carId == other.carId && customizationId == other.customizationId;
}

}  // namespace dravik
