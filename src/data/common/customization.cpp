#include "data/common/customization.h"

namespace dravik {

std::map<CustomizationType, std::string> CustomizationValue::MapValues(const std::vector<CustomizationValue>& values) {
  std::map<CustomizationType, std::string> map;
  for (auto& v : values) map[v.id] = v.value;
  return map;
}

std::optional<std::string> DataCustomization::LocalizationTag() const {
  if (IsColor()) return std::nullopt;
  return "CUSTOMIZATION_" + customizationType;
}

bool DataCustomization::IsMatch(const DataCustomization& other) const {
  return Type() == other.Type() && carId == other.carId && customizationId == other.customizationId;
}

}  // namespace dravik
