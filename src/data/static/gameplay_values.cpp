/*
 * Holds the one override source shared by all tuning reads and matches devices to graphics
 * presets. Read asks the source first and falls back to the value it was given.
 */
#include "data/static/gameplay_values.h"

#include <cctype>

namespace dravik {
namespace {

DataBaseGameplayValues::OverrideSource& Source() {
  // Built on first use, so it can be set during static initialisation elsewhere. It starts empty.
  static DataBaseGameplayValues::OverrideSource source;
  return source;
}

std::string Normalised(std::string_view name) {
  std::string out;
  // The unsigned type matters: isspace and tolower are undefined for negative values other than
  // EOF. "GPU X 10" becomes "gpux10".
  for (unsigned char c : name)
    if (!std::isspace(c)) out.push_back(static_cast<char>(std::tolower(c)));
  return out;
}

}  // namespace

void DataBaseGameplayValues::SetOverrideSource(OverrideSource source) { Source() = std::move(source); }

float DataBaseGameplayValues::Read(std::string_view fieldName, float value) {
  if (auto& source = Source())
    if (auto v = source(fieldName)) return *v;
  return value;
}

std::optional<DataBaseGameplayValues::GraphicsPreset> DataBaseGameplayValues::DevicePresets::GetAndroidPreset(
    std::string_view gpuName) const {
  std::string wanted = Normalised(gpuName);
  for (auto& [key, preset] : androidGPUs)
    if (Normalised(key) == wanted) return preset;
  return std::nullopt;
}

std::optional<DataBaseGameplayValues::GraphicsPreset> DataBaseGameplayValues::DevicePresets::GetiOSPreset(
    const std::string& modelName) const {
  auto it = iOSModels.find(modelName);
  if (it == iOSModels.end()) return std::nullopt;
  return it->second;
}

}  // namespace dravik
